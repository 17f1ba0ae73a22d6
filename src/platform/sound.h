// The PC speaker: a tone on and off. On a terminal only the bell is left.
#pragma once
#include "platform/console_device.h"

namespace platform {

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Tone(int hertz) = 0;
  virtual void ToneOff() = 0;
};

/// Tones of 1000 Hz and above ring the terminal bell once; lower ones (the click) are silent.
class BellSound : public Sound {
 public:
  static constexpr int kBellFromHertz = 1000;
  explicit BellSound(ConsoleDevice& device) : device_(device) {}
  void Tone(int hertz) override;
  void ToneOff() override {}

 private:
  ConsoleDevice& device_;
};

}  // namespace platform
