// A viewer on the memory console for the tests: the rig, with cache files from
// tests/fixtures/viewer.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "viewer/viewer_rig.h"

namespace viewer_test {

/// Source fixture text (tests/fixtures/viewer/<name>).
inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(HXV_SOURCE_DIR) + "/tests/fixtures/viewer/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ViewerFixture : public ::testing::Test, public ViewerRig {
 protected:
  /// The screen as the i-th key was read.
  const Snapshot& Shot(std::size_t i) const {
    static const Snapshot none{std::vector<std::string>(26), 0, 0,
                               std::vector<std::vector<std::uint8_t>>(26)};
    if (i >= screen.snapshots.size()) {
      ADD_FAILURE() << "only " << screen.snapshots.size() << " keys were read";
      return none;
    }
    return screen.snapshots[i];
  }
};

}  // namespace viewer_test
