// Grabs the X screen the program runs on, or a part of it, into a PNG of at most 256 colours:
//   tagwright_screen_grab FILE [X Y WIDTH HEIGHT]
// For the screenshots of the documentation, taken from the real program (screenshots.sh).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: %s FILE [X Y WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 1;
  const QPixmap shot =
      argc == 6 ? screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]))
                : screen->grabWindow(0);
  // A palette of the picture's own colours, without dithering: small files, text kept sharp.
  const QImage small = shot.toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  return small.save(QString::fromLocal8Bit(argv[1]), "PNG", 9) ? 0 : 1;
}
