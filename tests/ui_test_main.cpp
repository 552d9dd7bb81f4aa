// Widget tests need one application object for the whole run.
#include <gtest/gtest.h>
#include <QApplication>
#include <QIcon>
#include <QPixmapCache>

namespace {

// Each test starts from the application state a fresh process has, so that
// its pictures do not depend on the tests run before it in the same process.
class FreshApplication : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { QApplication::setWindowIcon(QIcon()); }
};

}  // namespace

int main(int argc, char** argv) {
  // Only the DejaVu fonts, whatever else the machine has: the pictures are
  // compared with control images drawn with them.
  qputenv("FONTCONFIG_FILE", TARVELIN_FONTS_CONF);
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // The style draws some parts (a slider's ticks) differently when a cached
  // piece is found: nothing is cached, so every widget is drawn the same way.
  QPixmapCache::setCacheLimit(0);
  // A text cursor that blinks would be caught on or off by a picture's timing.
  QApplication::setCursorFlashTime(0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshApplication);
  return RUN_ALL_TESTS();
}
