// The small-circle dialog's window driven as a user would, the circles it draws
// checked pixel by pixel on a plot picture, and pictures of both compared with
// their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <string>
#include <vector>

#include "../../platform/ui/WindowDriving.h"
#include "../../stereonet/ui/PixelCounts.h"
#include "analysis/SmallCircleDialog.h"
#include "analysis/SmallCircleDrawing.h"
#include "analysis/SmallCircles.h"
#include "analysis/ui/SmallCircleDialog.h"
#include "geometry/Constants.h"
#include "platform/qt/QImageSurface.h"
#include "platform/testing/FakePlatform.h"
#include "shell/NewPlotDefaults.h"
#include "shell/ToolDialogs.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/GreatCircles.h"
#include "stereonet/NetFrame.h"

namespace tv {
namespace {

using pictures::Fixture;
using pictures::Palette;
using pictures::PixelsOf;

using driving::CheckPicture;

constexpr int kPicturePixels = 360;

// The drawing and projection routines called directly in these tests take radians, while the
// dialog's boxes hold degrees as text.
double Rad(double degrees) { return degrees * kPi / 180; }

// A plot picture as a plot window sets it up: net units, a grey picture, the
// background and axes colours of the plot-colours symbol slot.
void SetUpNetPicture(QImageSurface& s) {
  // The y range is given from top to bottom, 1100 to -1100, so that y grows upwards as on the net.
  s.Scale(-1100, 1100, 1100, -1100);
  s.SetBackColor(MakeRgb(192, 192, 192));
  s.SetFillColor(Palette(App().settings.SymbolArray(17, 0)));
  s.SetForeColor(Palette(App().settings.SymbolArray(17, 1)));
  ResetDrawStyle(s);
}

// Replaces the text of a box key by key. The box goes through an empty state and each partial
// entry, and the dialog has to cope with all of them before the final value stands.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(edit, &erase);
  for (QChar ch : text) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &key);
  }
}

// Clicks the middle of a widget. Qt reports a double click as press, release, double click and
// release, the double click event taking the place of a second press, so the rest of that sequence
// is sent here by hand.
void Click(QWidget* w, bool twice = false) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  driving::Click(w, at);
  if (!twice) return;
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &dbl);
  QApplication::sendEvent(w, &release);
}

// Gives plot 1 a picture that already shows the net's frame. The tests compare against that
// picture, so that erasing a circle has to give back the frame's pixels as well.
class SmallCircleWindow : public ::testing::Test, protected FakePlatform {
 protected:
  void SetUp() override {
    PlotStore& plots = App().plots;
    plots.PrepareSlots(10);
    plots.AddSlot();
    plots.AddSlot();
    SetNewFVariables(1);
    SetNewFVariables(2);
    plots.gCurrentPlot = 1;
    // The surface needs its scale and colours before it is registered, and has to be registered
    // before the frame is drawn, since the frame goes to the plot's picture.
    SetUpNetPicture(picture);
    SetPlotPicture(1, &picture);
    DrawPlotFrame();
    App().hooks.plotWindowCaption = [](int32_t plot) { return "Plot " + std::to_string(plot); };
  }

  // Circle sets are counted from 1. The reference is to the plot's own record, so a test sees what
  // the dialog stored and can also change it directly.
  SmallCircle& Set(int k) { return *App().plots.gPlotData(1).PlotSmallCircles->Item(k); }

  QImageSurface picture{kPicturePixels, kPicturePixels};
};

TEST_F(SmallCircleWindow, TheWindowShowsTheDialogAndDrawsAndErasesWhatTheUserTypes) {
  frmSmallCircle window;
  ShowSmallCircleDialog();
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Small Circles on: Plot 1");
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  // The box cannot be ticked while the set has no values; it becomes available once plunge,
  // direction and angle have been typed.
  EXPECT_FALSE(window.chkSmallCircle[1]->isEnabled());

  const QImage blank = picture.Image();
  Type(window.txtSmallCircle[1], "60");
  // The direction is typed in small letters and stored in capitals, as the check of N34W below
  // shows.
  Type(window.txtSmallCircle[2], "n34w");
  Type(window.txtSmallCircle[3], "30");
  EXPECT_EQ(Set(1).AxisPl, "60");
  EXPECT_EQ(Set(1).AxisAz, "N34W");
  EXPECT_EQ(Set(1).Angle, "30");
  ASSERT_TRUE(window.chkSmallCircle[1]->isEnabled());

  window.chkSmallCircle[1]->click();
  EXPECT_TRUE(window.chkSmallCircle[1]->isChecked());
  EXPECT_TRUE(Set(1).Visible);
  EXPECT_NE(picture.Image(), blank);
  // The text of a set turns dark red while its circle is on the plot.
  EXPECT_EQ(window.txtSmallCircle[1]->palette().color(QPalette::Text), QColor(128, 0, 0));
  const QImage shown = picture.Image();

  // A new colour for the current, shown set: redrawn in it, erased exactly.
  Click(window.picColour[12]);
  EXPECT_EQ(Set(1).LineColour, 12);
  EXPECT_TRUE(window.picColour[12]->Marked());
  EXPECT_NE(picture.Image(), shown);
  // Slider position 8 stands for a line width of 3, so position and stored width are not the same
  // number.
  window.sldLineWidth->setValue(8);  // as the user drags it
  EXPECT_EQ(Set(1).LineWidth, 3);

  window.chkSmallCircle[1]->click();
  EXPECT_FALSE(window.chkSmallCircle[1]->isChecked());
  EXPECT_FALSE(Set(1).Visible);
  // The circle was first drawn in another colour and width. Getting the blank picture back shows
  // that it was erased with the pen it had last, not the one it began with.
  EXPECT_EQ(picture.Image(), blank);

  // Typing into a shown set switches it off, which erases it.
  window.chkSmallCircle[1]->click();
  Type(window.txtSmallCircle[3], "45");
  EXPECT_FALSE(window.chkSmallCircle[1]->isChecked());
  EXPECT_EQ(picture.Image(), blank);

  // A double click arms the set: the boxes show it.
  Click(window.txtSmallCircle[5], true);
  EXPECT_TRUE(App().analysis.gSmallCirclePick);
  EXPECT_EQ(window.txtSmallCircle[4]->palette().color(QPalette::Base), QColor(128, 0, 0));
  EXPECT_EQ(window.txtSmallCircle[6]->palette().color(QPalette::Text), QColor(255, 255, 0));
  // A click into the armed set keeps its text readable on the dark red.
  Click(window.txtSmallCircle[4]);
  for (int box = 4; box <= 6; ++box) {
    EXPECT_EQ(window.txtSmallCircle[box]->palette().color(QPalette::Base), QColor(128, 0, 0));
    EXPECT_EQ(window.txtSmallCircle[box]->palette().color(QPalette::Text), QColor(255, 255, 0));
  }

  // Out of the way around modal work, and back as it was.
  HideModelessDialogs(true);
  EXPECT_FALSE(window.isVisible());
  HideModelessDialogs(false);
  EXPECT_TRUE(window.isVisible());

  Type(window.txtSmallCircle[4], "45");
  Type(window.txtSmallCircle[5], "200");
  Type(window.txtSmallCircle[6], "25");
  // Stores the circle into the armed set, which is thereby ticked and shown without a click on its
  // check box.
  SmallCircleDialog().StorePickedCircle();
  EXPECT_TRUE(window.chkSmallCircle[2]->isChecked());
  EXPECT_TRUE(Set(2).Visible);
  CheckPicture(window.grab().toImage(), "small-circle-dialog.png");

  // Called while the dialog is open, the same function closes it; the next call opens it again, so
  // that closing by the window itself can be checked too.
  ShowSmallCircleDialog();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(App().analysis.gSmallCircleDialogOpen, 0);
  ShowSmallCircleDialog();
  window.close();
  EXPECT_EQ(App().analysis.gSmallCircleDialogOpen, 0);
  EXPECT_FALSE(window.isVisible());
}

// Draws and erases one circle with 36 pens and nets: six styles, three widths, two projections.
// Each erasure must restore the great circle and the frame below it exactly.
TEST_F(SmallCircleWindow, EveryPenErasesItsCircleToTheLastPixelOnBothNets) {
  // Something under the circles, so that erasing has pixels to restore.
  double cx = 0, cy = 0, R = 0, a0 = 0, a1 = 0;
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    App().plots.gPlotData(1).PlotType = net;
    // The frame is redrawn after the change of projection, so the reference picture below belongs
    // to the net being tested.
    DrawPlotFrame();
    ASSERT_TRUE(CalcGreatCircle(Projection(net), Rad(30), Rad(100), cx, cy, R, a0, a1));
    DrawGreatCircle(cx, cy, R, 4, a0, a1, kCopyPen, 0, 3);
    const QImage before = picture.Image();
    for (int16_t style = 0; style <= 5; ++style) {
      for (int16_t width : {1, 2, 5}) {
        SCOPED_TRACE("net " + std::to_string(Code(net)) + " style " + std::to_string(style) +
                     " width " + std::to_string(width));
        SmallCircle& s = Set(1);
        s.AxisPl = "25";
        s.AxisAz = "S40E";
        // The angle of 40 is larger than the plunge of 25, so the cone reaches 15 degrees past the
        // horizontal and the circle comes back in at the opposite side of the net.
        s.Angle = "40";  // crosses the primitive
        s.LineColour = 9;
        s.lineStyle = style;
        s.LineWidth = width;
        DrawSmallCircles(1, false);
        EXPECT_NE(picture.Image(), before);
        DrawSmallCircles(1, true);
        EXPECT_FALSE(s.Visible);
        // Stops at the first pixel left behind, because each following pen would otherwise start
        // from a picture that no longer matches the reference.
        ASSERT_EQ(picture.Image(), before);
      }
    }
  }
}

TEST_F(SmallCircleWindow, PicturesOfSmallCirclesOnBothNets) {
  // Plunge, direction and angle are texts, as the dialog's boxes would hold them.
  struct Circle {
    const char *plunge, *direction, *angle;
    int16_t colour, style, width;
  };
  const Circle circles[] = {
      {"60", "N34W", "30", 8, 0, 2}, {"90", "0", "20", 19, 2, 1},  // vertical axis
      {"10", "0", "30", 15, 1, 1},                                 // crosses the primitive
      {"30", "120", "90", 5, 0, 1},                                // a great circle
      {"45", "250", "5", 22, 0, 2},                                // a narrow cone
  };
  // Two nets side by side, 720 pixels in all, under a strip of 24 pixels for the captions.
  QImage sheet(2 * kPicturePixels, kPicturePixels + 24, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  for (PlotType net : {PlotType::kEqualArea, PlotType::kEqualAngle}) {
    App().plots.gPlotData(1).PlotType = net;
    DrawPlotFrame();
    // Drawing the frame wiped the circles of the first net, but their sets still count as visible;
    // they are cleared so that each one is drawn anew.
    for (int k = 1; k <= 4; ++k) Set(k).Visible = false;
    int k = 1;
    for (const Circle& c : circles) {
      // Four sets a plot: the fifth circle goes through the curve routine.
      if (k <= 4) {
        SmallCircle& s = Set(k);
        s.AxisPl = c.plunge;
        s.AxisAz = c.direction;
        s.Angle = c.angle;
        s.LineColour = c.colour;
        s.lineStyle = c.style;
        s.LineWidth = c.width;
        DrawSmallCircles(static_cast<int16_t>(k), false);
        EXPECT_TRUE(s.Visible);
      } else {
        // The angles repeat the fifth entry, 45/250 with 5, in radians; only its colour, style and
        // width are taken from the table.
        DrawSmallCircleCurve(&picture, Rad(45), Rad(250), Rad(5), c.colour, 20, kNotXorPen, c.style,
                             c.width);
      }
      ++k;
    }
    // The column comes from the projection's code, so equal area, code 1, goes to the left and
    // equal angle, code 2, to the right.
    const int column = Code(net) - 1;
    p.drawText(column * kPicturePixels + 6, 16,
               net == PlotType::kEqualArea
                   ? "equal area: 60/N34W 30, 90 20, 10/000 30, 30/120 90, 45/250 5"
                   : "equal angle: the same circles");
    p.drawImage(column * kPicturePixels, 24, picture.Image());
  }
  // The painter has to finish before the sheet is compared.
  p.end();
  CheckPicture(sheet, "small-circles.png");
}

}  // namespace
}  // namespace tv
