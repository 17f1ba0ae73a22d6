// A viewer on the memory console for the tests: the rig, with cache files from
// tests/fixtures/viewer.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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

class ViewerFixture : public ::testing::Test, public ViewerRig {};

}  // namespace viewer_test
