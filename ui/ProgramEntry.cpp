#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("OstrelAdmin");
  QWidget window;
  window.setWindowTitle("Ostrel Configuration");
  window.show();
  return app.exec();
}
