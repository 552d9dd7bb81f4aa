/*
 * Draws the start screen's pictures in code and builds the non-modal start window around them: a
 * large picture beside three text panels, above four start buttons. IntroPicture chooses a drawing
 * by number, and for the buttons that number is also the button's index; GreatCircle supplies the
 * curves of the stereonet. A click passes the index to IntroButtonStart through the main window's
 * Run.
 */
#include "shell/ui/IntroScreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/MessageBoxes.h"
#include "platform/qt/Text1252.h"
#include "shell/HelpAndAbout.h"
#include "shell/MainCommands.h"
#include "shell/ui/MainWindow.h"

namespace tv {

namespace {

constexpr int kButtonPicture = 52;

// A great circle of a plane striking north on an equal-area net of radius r:
// dip in degrees, drawn as a polyline.
QPainterPath GreatCircle(double r, double dipDeg, bool east) {
  QPainterPath path;
  const double dip = dipDeg * M_PI / 180;
  // Takes 37 points at pitches of 0 to 180 degrees in steps of 5. At both ends the plunge is 0 and
  // the point lies on the rim, since sqrt(2) * sin(45) is 1. At pitch 90 a plane dipping 30
  // plunges 30, which gives 0.707 r.
  for (int i = 0; i <= 36; ++i) {
    const double pitch = (i * 5) * M_PI / 180;  // along the plane from north to south
    // Direction cosines of a line in the plane (north, east, down).
    const double n = std::cos(pitch);
    // Only the sign of the east component depends on the dip direction, so a west-dipping plane is
    // the mirror image of an east-dipping one.
    const double e = std::sin(pitch) * std::cos(dip) * (east ? 1 : -1);
    const double d = std::sin(pitch) * std::sin(dip);
    // Keeps the argument within the range of asin, which gives NaN above 1.
    const double plunge = std::asin(std::min(1.0, d));
    // With east as the first argument the angle runs clockwise from north: e = 1, n = 0 gives 90
    // degrees.
    const double azimuth = std::atan2(e, n);
    const double rr = r * std::sqrt(2.0) * std::sin((M_PI / 2 - plunge) / 2);
    // The painter's y axis points down, so the north component is negated; azimuth 0 lands at the
    // top.
    const QPointF p(rr * std::sin(azimuth), -rr * std::cos(azimuth));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  return path;
}

}  // namespace

QPixmap IntroPicture(int which, int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Puts the origin at the centre, so the shapes below can be given as fractions of r.
  p.translate(side / 2.0, side / 2.0);
  // The margin of 3 pixels holds the north tick: for a side of 52, r is 23 and the tick ends at
  // -26, the upper edge.
  const double r = side / 2.0 - 3;
  if (which == 3) {
    // A map sheet with a few outcrops.
    p.setPen(QPen(QColor(0, 90, 0), 1.5));
    p.setBrush(QColor(220, 235, 200));
    p.drawRect(QRectF(-r, -r * 0.8, 2 * r, 1.6 * r));
    p.setBrush(QColor(0, 0, 160));
    for (const QPointF& q :
         {QPointF(-r / 2, -r / 4), QPointF(r / 3, r / 3), QPointF(r / 5, -r / 2)})
      p.drawEllipse(q, 2.5, 2.5);
    p.setPen(QPen(QColor(150, 60, 0), 1.2));
    p.drawLine(QPointF(-r, r / 2), QPointF(r, -r / 3));
    return pixmap;
  }
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::NoBrush);
  // The rim and north tick are common to the rose, the blank net and the full stereonet; the map
  // has returned by now.
  p.drawEllipse(QPointF(0, 0), r, r);
  p.drawLine(QPointF(0, -r), QPointF(0, -r - 3));
  if (which == 1) {
    p.setBrush(QColor(60, 110, 200));
    p.setPen(QPen(Qt::black, 0.8));
    const double lengths[] = {0.9, 0.5, 0.3, 0.7, 0.95, 0.4, 0.25, 0.6};
    // Sixteen sectors of 22.5 degrees fill the circle. The eight lengths repeat after half a turn,
    // so opposite petals match.
    for (int k = 0; k < 16; ++k) {
      const double len = lengths[k % 8] * r;
      const double a0 = (k * 22.5 - 90 - 11.25), span = 22.5;
      // drawPie counts sixteenths of a degree counterclockwise from the right, hence the minus
      // signs. For k = 0, a0 is -101.25, so the petal starts at 1620 and spans -360: from 101.25
      // down to 78.75 degrees, centred on north.
      p.drawPie(QRectF(-len, -len, 2 * len, 2 * len), static_cast<int>(-a0 * 16),
                static_cast<int>(-span * 16));
    }
    return pixmap;
  }
  p.drawLine(QPointF(-3, 0), QPointF(3, 0));
  p.drawLine(QPointF(0, -3), QPointF(0, 3));
  // The blank plot stops at the net with its centre cross. Other numbers, among them 0 and the -1
  // of the large picture, go on to the great circles and poles.
  if (which == 2) return pixmap;
  // Lines and dots are heavier above 100 pixels: the picture of 180 gets a pen of 1.6, a button of
  // 52 gets 1.0.
  p.setPen(QPen(QColor(0, 0, 160), side > 100 ? 1.6 : 1.0));
  for (double dip : {30.0, 60.0}) p.drawPath(GreatCircle(r, dip, true));
  p.drawPath(GreatCircle(r, 45, false));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(190, 0, 0));
  const QPointF poles[] = {{0.42, 0.1},   {0.5, -0.05},  {0.36, 0.2}, {-0.6, 0.05},
                           {0.46, -0.15}, {-0.52, -0.1}, {0.3, 0.02}};
  // The positions are fractions of the radius, so the same pattern fits either size.
  for (const QPointF& q : poles)
    p.drawEllipse(q * r, side > 100 ? 3.0 : 2.0, side > 100 ? 3.0 : 2.0);
  return pixmap;
}

frmIntroScreen::frmIntroScreen(GeolPlotMain& main) : QDialog(&main), main_(main) {
  setWindowTitle(FromCore(kVersionTitle));
  setModal(false);
  Image1 = new QLabel(this);
  Image1->setPixmap(IntroPicture(-1, 180));
  auto panel = [this](const QString& text, bool bold) {
    auto* label = new QLabel(text, this);
    // Plain text keeps QLabel from guessing that a caption is rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(6);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
    return label;
  };
  // The panels as the window's load fills them (line breaks CR LF).
  panCopyRite = panel(FromCore(std::string(kVersionTitle) + "\r\nStereographic Projections \r\n"
                                                            "and Rose Diagram Plots")
                          .replace("\r\n", "\n"),
                      true);
  pan2CopyRite = panel(
      "Stereonets, rose diagrams and orientation statistics\n"
      "for structural geology: see the Help menu",
      false);
  pan3CopyRite = panel(QString("Version Date: ") + kVersionDate, false);

  const char* captions[4] = {"Stereographic projection", "Rose Diagram", "Blank plot window",
                             "MapInfo Link"};
  auto* buttons = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(this);
    b->setText(captions[i]);
    b->setIcon(QIcon(IntroPicture(i, kButtonPicture)));
    b->setIconSize(QSize(kButtonPicture, kButtonPicture));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumWidth(130);
    // The index is captured by value, because the loop variable is gone when a click arrives. The
    // start action is handed to Run as a callable and not called here directly.
    connect(b, &QToolButton::clicked, this,
            [this, i] { main_.Run([i] { IntroButtonStart(static_cast<int16_t>(i)); }); });
    cmdStart[static_cast<std::size_t>(i)] = b;
    buttons->addWidget(b);
  }

  auto* texts = new QVBoxLayout;
  texts->addWidget(panCopyRite);
  texts->addWidget(pan2CopyRite);
  texts->addWidget(pan3CopyRite);
  auto* top = new QHBoxLayout;
  top->addWidget(Image1);
  top->addLayout(texts, 1);
  // Only this layout is installed on the window; the nested ones are made without a parent and
  // pass to it through addLayout.
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);
}

}  // namespace tv
