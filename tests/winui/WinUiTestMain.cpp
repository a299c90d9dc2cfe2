// The window tests' program: registers the common controls, as the program does, then runs
// every test on this (the windows') thread.
#include <gtest/gtest.h>

#include "winui/ProgramWindows.h"

int main(int argc, char** argv) {
  ostrel::winui::InitialiseCommonControls();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
