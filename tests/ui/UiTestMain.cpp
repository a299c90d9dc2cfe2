// The ui tests' entry: one QApplication for the whole run, on the offscreen platform unless a
// platform is chosen explicitly.
#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName("OstrelAdmin");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
