/*
 * Turns a tone into one terminal bell, or into silence.
 */
#include "platform/sound.h"

namespace platform {

void BellSound::Tone(int hertz) {
  if (hertz >= kBellFromHertz) device_.Bell();
}

}  // namespace platform
