/*
 * Builds the program's main window in Qt widgets and keeps it in step with the state held in
 * App(). The constructor creates the panel, menus, toolbars and status line, and from then on what
 * the user does there goes through Run, which calls a command function and then MirrorAll.
 * MirrorAll copies the state back into the widgets, so the widgets show the state and never own
 * it. In the other direction InstallWindowHooks gives the rest of the program functions that reach
 * this window and its plot windows by plot number. Three flags shared by the methods guard
 * re-entry: mirroring_, repaintingDuringPass_ and closing_.
 */
#include "shell/ui/MainWindow.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "AppState.h"
#include "analysis/IntersectionPlots.h"
#include "analysis/KinematicAxes.h"
#include "analysis/SmallCircleDialog.h"
#include "data/OpenPlot.h"
#include "data/PlotFile.h"
#include "density/StatisticsBoxes.h"
#include "editing/ui/DataWindow.h"
#include "mapinfo/LinkCommands.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/ScreenPlace.h"
#include "platform/qt/Text1252.h"
#include "shell/ActivePlotControls.h"
#include "shell/ControlState.h"
#include "shell/GirdlePanel.h"
#include "shell/HelpAndAbout.h"
#include "shell/MainCommands.h"
#include "shell/PlotForms.h"
#include "shell/PlotLayout.h"
#include "shell/Settings.h"
#include "shell/ui/IntroScreen.h"
#include "shell/ui/PlotForm.h"

namespace tv {

namespace {

// Side of a toolbar picture in pixels. The drawing functions below use literal coordinates laid
// out for a 24 by 24 square, so a change here resizes the pixmap and the lettering box but does
// not scale the drawings.
constexpr int kIcon = 24;

// Stored colours have red in the lowest byte, then green, then blue, so the bytes are taken apart
// by hand. For example 0x0080FF gives red 255, green 128 and blue 0; read as Qt's own RGB order it
// would come out with red and blue swapped.
QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The toolbar's pictures: small drawings of what each button does.
QIcon Drawn(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(kIcon, kIcon);
  // A new pixmap has undefined contents, so it is cleared to transparent before anything is drawn;
  // the button's background then shows around the picture.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.2));
  draw(p);
  return QIcon(pixmap);
}

// Text of two or more characters is set at 10 pixels instead of 14 so that labels such as "2+1" or
// "2nd" still fit the square.
QIcon Lettered(const QString& text, QColor colour = Qt::black) {
  return Drawn([&](QPainter& p) {
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(text.size() > 1 ? 10 : 14);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kIcon, kIcon), Qt::AlignCenter, text);
  });
}

// Draws the white disc that most pictures start from, with whatever pen is set. It leaves the
// brush empty on return, so ellipses drawn afterwards are outlines unless the caller sets a new
// brush.
void Net(QPainter& p) {
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(12, 12), 10, 10);
  p.setBrush(Qt::NoBrush);
}

// Changes the painter's pen and brush and does not restore them, so the callers draw it last. With
// ticks each dot also gets a line four pixels straight up, since y grows downwards.
void Dots(QPainter& p, bool ticks) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(160, 0, 0));
  const QPointF at[] = {{8, 9}, {15, 10}, {11, 15}, {16, 16}};
  for (const QPointF& d : at) p.drawEllipse(d, 1.6, 1.6);
  if (ticks) {
    p.setPen(QPen(QColor(0, 0, 160), 1));
    for (const QPointF& d : at) p.drawLine(d, d + QPointF(0, -4));
  }
}

// The toolbar asks for 1 to 3: 3 is the rosette, 1 is lettered EA and any other value EQ.
QIcon PlotTypeIcon(int i) {
  if (i == 3)
    return Drawn([](QPainter& p) {
      Net(p);
      p.setBrush(QColor(60, 110, 200));
      for (int k = 0; k < 8; ++k) {
        const double len = (k % 2 ? 5 : 9);
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. Each
        // wedge spans 22 degrees and starts 11 before its axis: k = 0 runs from 79 to 101 degrees
        // and so points straight up, k = 1 is centred on 135. Even wedges are 9 pixels long and
        // odd ones 5.
        p.drawPie(QRectF(12 - len, 12 - len, 2 * len, 2 * len), (90 - 11 + k * 45) * 16, 22 * 16);
      }
    });
  return Drawn([i](QPainter& p) {
    Net(p);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(2, 2, 20, 20), Qt::AlignCenter, i == 1 ? "EA" : "EQ");
  });
}

// Index 1 gets a curve, 2 plain dots and 3 dots with ticks.
QIcon DataTypeIcon(int i) {
  return Drawn([i](QPainter& p) {
    Net(p);
    if (i == 1) {
      p.setPen(QPen(QColor(0, 0, 160), 1.5));
      // Starting at -90 degrees and turning 180 anticlockwise draws the right half of the ellipse,
      // from bottom to top. The same angles give the curve in the other pictures.
      p.drawArc(QRectF(7, 2, 10, 20), -90 * 16, 180 * 16);
    } else {
      Dots(p, i == 3);
    }
  });
}

// The index is the button's number in the Symbol group of the toolbar, 0 to 10. Numbers 5 and 6
// share one drawing with an addition for 6, and 8 to 10 share the arrow in the default branch.
QIcon SymbolIcon(int i) {
  switch (i) {
    case 0:
      return Drawn([](QPainter& p) {
        Net(p);
        p.setPen(QPen(QColor(0, 0, 160), 1.2));
        p.drawArc(QRectF(6, 2, 12, 20), -90 * 16, 180 * 16);
        p.drawArc(QRectF(9, 2, 6, 20), 90 * 16, 180 * 16);
      });
    case 1:
      return Drawn([](QPainter& p) {
        Net(p);
        Dots(p, false);
      });
    case 2:
      return Drawn([](QPainter& p) {
        Net(p);
        p.setPen(QPen(QColor(160, 0, 0), 1.2));
        for (const QPointF& d : {QPointF(9, 9), QPointF(15, 14), QPointF(10, 16)}) {
          p.drawLine(d + QPointF(-2, -2), d + QPointF(2, 2));
          p.drawLine(d + QPointF(-2, 2), d + QPointF(2, -2));
        }
      });
    case 3:
      return Drawn([](QPainter& p) {
        Net(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 128, 0));
        p.drawEllipse(QPointF(9, 10), 1.5, 1.5);
        p.drawEllipse(QPointF(15, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11, 16), 3, 3);
      });
    case 4:
      return Drawn([](QPainter& p) {
        Net(p);
        p.setPen(Qt::NoPen);
        for (int x = 0; x < 3; ++x)
          for (int y = 0; y < 3; ++y) {
            // The green runs through 100, 150 and 200 along the diagonals: cell (1, 1) has (1 + 1)
            // % 3 = 2 and so gets 200, while (1, 2) wraps round to 100.
            p.setBrush(QColor(0, 100 + 50 * ((x + y) % 3), 0));
            p.drawRect(QRectF(7 + 4 * x, 7 + 4 * y, 2 + x * 0.6, 2 + y * 0.6));
          }
      });
    case 5:
    case 6:
      return Drawn([i](QPainter& p) {
        Net(p);
        p.setPen(QPen(QColor(200, 0, 0), 1));
        p.drawEllipse(QPointF(13, 12), 6, 4);
        p.drawEllipse(QPointF(14, 12), 3, 2);
        if (i == 6) {
          p.setPen(Qt::NoPen);
          p.setBrush(QColor(0, 128, 0));
          p.drawRect(QRectF(6, 15, 2, 2));
          p.drawRect(QRectF(16, 6, 2, 2));
        }
      });
    case 7:
      return Lettered("2+1", QColor(0, 0, 160));
    default:
      return Drawn([i](QPainter& p) {
        // The arrow below is common to 8, 9 and 10. Number 9 puts a net and curve beneath it, 10 a
        // net and a dot, and 8 shows the arrow alone.
        if (i == 9) {
          Net(p);
          p.setPen(QPen(QColor(0, 0, 160), 1));
          p.drawArc(QRectF(6, 2, 12, 20), -90 * 16, 180 * 16);
        } else if (i == 10) {
          Net(p);
          p.setBrush(QColor(160, 0, 0));
          p.drawEllipse(QPointF(10, 14), 1.6, 1.6);
          p.setBrush(Qt::NoBrush);
        }
        p.setPen(QPen(QColor(160, 0, 0), 1.5));
        p.drawLine(QPointF(8, 16), QPointF(17, 7));
        p.drawLine(QPointF(17, 7), QPointF(12, 8));
        p.drawLine(QPointF(17, 7), QPointF(16, 12));
      });
  }
}

// The index goes straight into the table, so it must be 0 to 8, the range BuildToolbar loops over.
// A further Display button needs a letter here first.
QIcon DisplayIcon(int i) {
  static const char* letters[9] = {"G", "F", "D", "L", "N", "S", "sc", "MA", "ar"};
  return Lettered(letters[i], i >= 6 ? QColor(60, 110, 200) : Qt::black);
}

// Pictures are chosen by name, and a name that matches nothing here falls through to the lettered
// "Ov". The overlay button relies on that, and a misspelt name would get the same picture without
// any error.
QIcon CommandIcon(const char* which) {
  const QString w = which;
  if (w == "open")
    return Drawn([](QPainter& p) {
      p.setBrush(QColor(240, 200, 80));
      p.drawRect(QRectF(3, 7, 18, 12));
      p.drawRect(QRectF(3, 5, 7, 3));
    });
  if (w == "blank")
    return Drawn([](QPainter& p) {
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5, 3, 14, 18));
    });
  if (w == "save")
    return Drawn([](QPainter& p) {
      p.setBrush(QColor(60, 60, 160));
      p.drawRect(QRectF(4, 4, 16, 16));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 4, 10, 6));
    });
  if (w == "print")
    return Drawn([](QPainter& p) {
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 3, 10, 7));
      p.setBrush(QColor(180, 180, 180));
      p.drawRect(QRectF(3, 10, 18, 8));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 15, 10, 6));
    });
  if (w == "rotate")
    return Drawn([](QPainter& p) {
      p.setPen(QPen(QColor(0, 100, 0), 1.8));
      p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
      p.drawLine(QPointF(19, 8), QPointF(20, 3));
      p.drawLine(QPointF(19, 8), QPointF(14, 7));
    });
  if (w == "intersection")
    return Drawn([](QPainter& p) {
      Net(p);
      p.setPen(QPen(QColor(0, 0, 160), 1.2));
      p.drawArc(QRectF(6, 2, 12, 20), -90 * 16, 180 * 16);
      p.drawLine(QPointF(2, 12), QPointF(22, 12));
      p.setPen(QPen(QColor(200, 0, 0), 2));
      p.drawPoint(QPointF(18, 12));
    });
  if (w == "smallcircle")
    return Drawn([](QPainter& p) {
      Net(p);
      p.setPen(QPen(QColor(200, 0, 200), 1.2));
      p.drawEllipse(QPointF(14, 10), 5, 5);
    });
  return Lettered(w == "merge" ? "M+" : "Ov");
}

// The letters stand in the same order as the keys table in BuildMapInfoToolbar, which passes its
// row number: row 7 is ZoomIn and gets "Z+". The two tables must be changed together.
QIcon MapInfoIcon(int i) {
  static const char* letters[10] = {"Tb", "Pl", "Pt", "Mq", "Se", "Re", "Ra", "Z+", "Z-", "Gr"};
  return Lettered(letters[i], QColor(0, 110, 0));
}

}  // namespace

// Qt takes a single ampersand in a menu text as the mark of a shortcut letter and hides it, so
// each one is doubled. A path "C:\R&D\a" becomes "C:\R&&D\a" and is shown with its one ampersand.
QString PathCaption(const std::string& path) { return FromCoreWithNames(path).replace("&", "&&"); }

// The girdle panel, menus, toolbars and status line must all exist before the closing MirrorAll,
// because the mirror methods use their widgets without checking for null. A new part that is
// mirrored has to be built before that call.
GeolPlotMain::GeolPlotMain() {
  setWindowTitle(FromCore(kVersionTitle));
  auto* centre = new QWidget(this);
  auto* row = new QHBoxLayout(centre);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  panGirdleBox = new QFrame(centre);
  panGirdleBox->setFrameShape(QFrame::StyledPanel);
  BuildGirdlePanel();
  panGirdleBox->hide();
  mdiArea = new QMdiArea(centre);
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Lets eventFilter see right clicks on the empty area behind the plot windows.
  mdiArea->viewport()->installEventFilter(this);
  row->addWidget(panGirdleBox);
  row->addWidget(mdiArea, 1);
  setCentralWidget(centre);
  connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { Activated(w); });

  BuildMenus();
  BuildToolbar();
  BuildMapInfoToolbar();
  BuildStatusLine();
  MirrorAll();
}

GeolPlotMain::~GeolPlotMain() {
  // The panel's boxes lose the focus as the window goes: nothing is to run then.
  for (QLineEdit* box : txtGirdle) box->removeEventFilter(this);
  sldGridDensity->removeEventFilter(this);
  // Nor is anything shown: closing the plot windows with it activates others.
  disconnect(mdiArea, nullptr, this, nullptr);
  // Set for the rest of the destruction: MirrorAll returns at once when it finds this flag, so a
  // late call cannot touch widgets that are being taken down.
  mirroring_ = true;
  closing_ = true;
  if (App().plots.mainWindow == this) App().plots.mainWindow = nullptr;
}

// The intro window is made on the first call and reused while it exists. After closeIntroWindow
// has cleared the pointer, the next call makes a new one.
void GeolPlotMain::Load() {
  if (!intro_) intro_ = new frmIntroScreen(*this);
  intro_->show();
}

frmIntroScreen* GeolPlotMain::Intro() const { return intro_.data(); }

// Stored sizes are in twips, 1440 to the inch, so a 96 dpi screen gives 15 twips to the pixel. The
// same figure is the fallback when no resolution is reported, which also keeps the divisions by
// this value away from zero.
double GeolPlotMain::TwipsPerPixel() const {
  const int dpi = logicalDpiX();
  return dpi > 0 ? kTwipsPerInch / dpi : 15;
}

// The common way in for what the user does in this window. An exception derived from
// std::exception is turned into a message here, since Qt does not support exceptions leaving a
// slot. The widgets are mirrored afterwards even when the command failed, because it may have
// changed part of the state first.
void GeolPlotMain::Run(const std::function<void()>& command) {
  // ShowProgress lets events through in the middle of a calculation. A command arriving then is
  // dropped, not queued, so it cannot change the data the calculation is working on.
  if (repaintingDuringPass_) return;
  try {
    command();
  } catch (const std::exception& e) {
    ShowMessage(kVersionTitle, std::string("The command could not be completed:\r\n") + e.what(),
                MsgIcon::Critical, MsgButtons::Ok);
  }
  MirrorAll();
}

// ---------------------------------------------------------------- menus

QAction* GeolPlotMain::AddItem(QMenu* menu, const MenuItem& item, std::function<void()> action,
                               bool checkable) {
  QAction* a = menu->addAction(FromCore(item.caption));
  a->setCheckable(checkable);
  // An item without an action is still added, it just does nothing when chosen.
  if (action)
    connect(a, &QAction::triggered, this, [this, action = std::move(action)] { Run(action); });
  return a;
}

// Makes a function that looks the item up anew at each call. MirrorMenus so reads the current
// caption and flags, and no reference into the menu state is kept between calls. The loop counter
// in an index is captured by value, and the explicit return type avoids copying the item.
#define MAIN_ITEM(expr) [=]() -> const MenuItem& { return App().shell.mainMenus.expr; }

void GeolPlotMain::BuildMenus() {
  auto add = [this](QMenu* menu, std::function<const MenuItem&()> item,
                    std::function<void()> action, bool checkable = false) {
    // The item is read for its caption here, before the next line moves the function into bound_.
    // The pair stored there is what MirrorMenus walks to refresh the action.
    QAction* a = AddItem(menu, item(), std::move(action), checkable);
    bound_.emplace_back(a, std::move(item));
    return a;
  };
  auto start = [](int16_t code) { return [code] { IntroButtonStart(code); }; };

  mnuFile_ = new QMenu("&File", this);
  add(mnuFile_, MAIN_ITEM(mnuFileLoad[1]), start(5));
  add(mnuFile_, MAIN_ITEM(mnuFileLoad[2]), start(2));
  add(mnuFile_, MAIN_ITEM(mnuFileLoad[3]), start(6));
  add(mnuFile_, MAIN_ITEM(mnuFileLoad[4]), start(3));
  add(mnuFile_, MAIN_ITEM(mnuFileUnloadMILink),
      [] { RunLinkCommand(MapInfoCommand::CloseLink, 0); });
  mnuFile_->addSeparator();
  add(mnuFile_, MAIN_ITEM(mnuFileStruct), [] { ShowDataConventions(13); });
  mnuFile_->addSeparator();
  add(mnuFile_, MAIN_ITEM(mnuFileQuit), [this] {
    // The close is queued so that it starts from the event loop, after the menu's signal and the
    // Run around it have ended. Called directly, closeEvent and its own Run would be nested inside
    // this one.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  });
  // The recently used files go below this separator. MirrorMenus appends them at the end of the
  // menu, so nothing else may be added to the File menu after this line.
  recentAnchor_ = mnuFile_->addSeparator();

  auto* edit = new QMenu("Edit", this);
  // Here the menu's own title action is bound, not an entry in it, so the state can disable or
  // hide the whole menu.
  bound_.emplace_back(edit->menuAction(), MAIN_ITEM(mnuEdit));

  auto* plot = new QMenu("&Plot", this);
  for (int i = 1; i <= 3; ++i)
    add(
        plot, MAIN_ITEM(mnuPlotType[static_cast<std::size_t>(i)]),
        [i] { App().shell.toolbar.SetValue(ToolbarGroup::PlotType, i, true); }, true);

  auto* gis = new QMenu("&MapInfo", this);
  bound_.emplace_back(gis->menuAction(), MAIN_ITEM(mnuMapInfoTop));
  const std::pair<MapInfoCommand, int16_t> commands[4] = {{MapInfoCommand::File, 0},
                                                          {MapInfoCommand::File, 1},
                                                          {MapInfoCommand::Window, 0},
                                                          {MapInfoCommand::Window, 1}};
  for (int i = 0; i <= 3; ++i) {
    // Copied out of the local array, which is gone by the time the menu entry is chosen.
    const auto c = commands[i];
    add(gis, MAIN_ITEM(mnuMapinfo[static_cast<std::size_t>(i)]),
        [c] { RunLinkCommand(c.first, c.second); });
  }
  gis->addSeparator();
  add(
      gis, MAIN_ITEM(mnuMapinfoToolbar),
      [] {
        Settings& s = App().settings;
        // Only the setting is flipped here. The tick follows when Run ends and MirrorMenus copies
        // the setting into the menu state and from there into the action.
        s.MIToolbarShow = !s.MIToolbarShow;
        // While the link is open the toolbar follows at once.
        if (App().mapinfo.gMapInfoLinked != 0) ShowMapInfoToolbar(s.MIToolbarShow);
      },
      true);

  auto* help = new QMenu("&Help", this);
  add(help, MAIN_ITEM(mnuHelpTarvelin[0]), [] { ShowHelp(0); });
  add(help, MAIN_ITEM(mnuHelpTarvelin[1]), [] { ShowHelp(1); });
  add(help, MAIN_ITEM(mnuHelpAbout), [] { ShowAbout(); });

  // These menus belong to the main window and are kept in ownMenus_, since MirrorMenus takes them
  // off the bar while a plot window is active and needs them again later.
  ownMenus_ = {mnuFile_, edit, plot, gis, help};
  for (QMenu* m : ownMenus_) shownMenus_.push_back(menuBar()->addMenu(m));
}

#undef MAIN_ITEM

// Copies the menu state into the actions, brings the list of recent files up to date and puts the
// right set of menus on the bar. Setting a tick from here runs no command: the actions are
// connected by their triggered signal, which setChecked does not send.
void GeolPlotMain::MirrorMenus() {
  MainMenus& m = App().shell.mainMenus;
  m.mnuMapinfoToolbar.checked = App().settings.MIToolbarShow;
  for (auto& [action, item] : bound_) {
    const MenuItem& it = item();
    // An action that opens a menu keeps the title given when it was built; only its enabled and
    // visible flags come from the state.
    if (!action->menu()) action->setText(FromCore(it.caption));
    action->setEnabled(it.enabled);
    action->setVisible(it.visible);
    if (action->isCheckable()) action->setChecked(it.checked);
  }
  const auto& recent = m.mnuFilePrevious;
  // Element 0 of the list has no action and only decides whether the separator shows; the files
  // start at 1. The actions are rebuilt only when the count differs, so four elements stand for
  // three actions, and a mere change of names is handled by the text loop below.
  if (recentActions_.size() + 1 != recent.size()) {
    for (QAction* a : recentActions_) {
      mnuFile_->removeAction(a);
      // Deleted later because this can run inside the triggered signal of one of these very
      // actions, by way of Run and MirrorAll.
      a->deleteLater();
    }
    recentActions_.clear();
    for (std::size_t i = 1; i < recent.size(); ++i) {
      QAction* a = mnuFile_->addAction(QString());
      // File i is passed on as start code 90 + i, so the first one is 91, well clear of the small
      // codes used by the fixed menu entries.
      const int16_t code = static_cast<int16_t>(90 + i);
      connect(a, &QAction::triggered, this,
              [this, code] { Run([code] { IntroButtonStart(code); }); });
      recentActions_.push_back(a);
    }
  }
  for (std::size_t i = 0; i < recentActions_.size(); ++i)
    recentActions_[i]->setText(PathCaption(recent[i + 1].caption));
  recentAnchor_->setVisible(!recent.empty() && recent[0].visible);

  // The active plot window's menu bar replaces the main window's.
  frmPlotForms* form = ActiveForm();
  QWidget* owner = form;
  // The bar is refilled only when the active plot window has changed or the bar is still empty.
  // MirrorAll runs after each command, and clearing the bar each time would disturb it for
  // nothing. Clearing does not delete the menus, as the bar does not own them.
  if (owner != menusOf_ || shownMenus_.empty()) {
    menuBar()->clear();
    shownMenus_.clear();
    for (QMenu* menu : form ? form->Menus() : ownMenus_)
      shownMenus_.push_back(menuBar()->addMenu(menu));
    menusOf_ = owner;
  }
}

// ---------------------------------------------------------------- toolbar

void GeolPlotMain::BuildToolbar() {
  panToolbarBox = new QToolBar("Toolbar", this);
  panToolbarBox->setMovable(false);
  panToolbarBox->setIconSize(QSize(kIcon, kIcon));
  addToolBar(Qt::TopToolBarArea, panToolbarBox);
  auto command = [this](const char* icon, const char* tooltip,
                        const std::function<void()>& action) {
    QAction* a = panToolbarBox->addAction(CommandIcon(icon), tooltip);
    a->setToolTip(tooltip);
    // The function is captured by copy, because the parameter is a reference to a temporary that
    // ends with the call to this helper.
    connect(a, &QAction::triggered, this, [this, action] { Run(action); });
    return a;
  };
  // Makes a button whose state lives in the toolbar state under the same group and index. Qt flips
  // the button by itself on a click, but MirrorToolbar then sets it to what Click has decided, so
  // a click that the state refuses springs back.
  auto toggle = [this](ToolbarGroup group, int index, const QIcon& icon) {
    QAction* a = panToolbarBox->addAction(icon, QString());
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, group, index] {
      Run([group, index] { App().shell.toolbar.Click(group, index); });
    });
    // MirrorToolbar asks the toolbar state for a button with each key stored here, so a group and
    // index added above must exist there too.
    toggles[{group, index}] = a;
  };

  cmdOpenButton = command("open", "Open...", [] { IntroButtonStart(5); });
  cmdBlankButton = command("blank", "Open blank plot", [] { OpenPlot(OpenMode::kBlank); });
  cmdMergeButton = command("merge", "Merge...", [] { OpenPlot(OpenMode::kMerge); });
  cmdOverlayButton = command("overlay", "Overlay...", [] { OpenPlot(OpenMode::kOverlay); });
  cmdSaveButton = command("save", "Save", [] { SaveButton(); });
  cmdPrintButton = command("print", "Print...", [] { ShowPrintPage(); });
  panToolbarBox->addSeparator();
  for (int i = 1; i <= 3; ++i) toggle(ToolbarGroup::PlotType, i, PlotTypeIcon(i));
  panToolbarBox->addSeparator();
  for (int i = 1; i <= 3; ++i) toggle(ToolbarGroup::DataType, i, DataTypeIcon(i));
  panToolbarBox->addSeparator();
  for (int i = 0; i <= 6; ++i) toggle(ToolbarGroup::Symbol, i, SymbolIcon(i));
  panToolbarBox->addSeparator();
  toggle(ToolbarGroup::PlotSecondary, 0, Lettered("2nd", QColor(0, 0, 160)));
  for (int i = 7; i <= 10; ++i) toggle(ToolbarGroup::Symbol, i, SymbolIcon(i));
  panToolbarBox->addSeparator();
  for (int i = 0; i <= 8; ++i) toggle(ToolbarGroup::Display, i, DisplayIcon(i));
  toggle(ToolbarGroup::Annotation, 0, Lettered("*", QColor(200, 0, 200)));
  toggle(ToolbarGroup::Classification, 0, Lettered("Cl", QColor(160, 80, 0)));
  panToolbarBox->addSeparator();
  cmdRotateButton = command("rotate", "Rotate data...", [] { RotateButton(); });
  cmdIntersecLinButton =
      command("intersection", "Interesection line plot using primary and secondary planes",
              [] { MakeIntersectionPlot(); });
  cmdSmallCircle =
      command("smallcircle", "Open small circle dialog box", [] { ShowSmallCircleDialog(); });
  panToolbarBox->addSeparator();
  sldGridDensity = new QSlider(Qt::Horizontal, panToolbarBox);
  sldGridDensity->setRange(kGridDensityMin, kGridDensityMax);
  sldGridDensity->setSingleStep(10);
  sldGridDensity->setPageStep(10);
  sldGridDensity->setFixedWidth(90);
  sldGridDensity->setToolTip("Set contour grid density");
  // The value changes when the thumb is let go; the caption follows the thumb.
  sldGridDensity->setTracking(false);
  sldGridDensity->setFocusPolicy(Qt::StrongFocus);
  sldGridDensity->installEventFilter(this);
  connect(sldGridDensity, &QSlider::sliderMoved, this,
          [this](int v) { Run([v] { GridSliderScrolled(v); }); });
  connect(sldGridDensity, &QSlider::actionTriggered, this, [this](int action) {
    if (action == QAbstractSlider::SliderMove) return;  // sliderMoved has it
    // At this signal Qt has already moved the slider position but not yet the value, so value()
    // would still give the old figure. Keys and clicks beside the thumb come this way.
    const int v = sldGridDensity->sliderPosition();
    Run([v] { GridSliderScrolled(v); });
  });
  connect(sldGridDensity, &QSlider::valueChanged, this,
          [this](int v) { Run([v] { GridSliderChanged(v); }); });
  panGridDensity = new QLabel(panToolbarBox);
  panGridDensity->setTextFormat(Qt::PlainText);
  panGridDensity->setMinimumWidth(28);
  panGridDensity->setToolTip("Set contour grid density");
  // A widget placed in a toolbar is shown and hidden through the action returned here, not through
  // the widget itself. MirrorToolbar uses both actions for that.
  gridSliderAction_ = panToolbarBox->addWidget(sldGridDensity);
  gridPanelAction_ = panToolbarBox->addWidget(panGridDensity);
}

// Brings the buttons, the density caption and the visibility of the panels in line with the
// toolbar state. The girdle panel comes last and also sets the density slider.
void GeolPlotMain::MirrorToolbar() {
  const MainToolbar& tb = App().shell.toolbar;
  for (auto& [key, action] : toggles) {
    const ToggleButton& b = tb.Button(key.first, key.second);
    action->setChecked(b.pressed);
    action->setEnabled(b.enabled);
    action->setVisible(b.visible);
    action->setToolTip(FromCore(b.tooltip));
  }
  panToolbarBox->setVisible(tb.panToolbarBoxVisible);
  cmdIntersecLinButton->setVisible(tb.cmdIntersecLinButtonVisible);
  gridSliderAction_->setVisible(tb.gridDensityVisible);
  gridPanelAction_->setVisible(tb.gridDensityVisible);
  panGridDensity->setText(FromCore(App().density.panGridDensity));
  panGirdleBox->setVisible(tb.panGirdleBoxVisible);
  toolMapInfo->setVisible(tb.toolMapInfoVisible);
  MirrorGirdlePanel();
}

// Lays out one row of check box and text box for each girdle, row 0 being the calculated one, with
// the two buttons beneath. The signals used, clicked and textEdited, come only from the user, so
// values set by MirrorGirdlePanel do not return as commands.
void GeolPlotMain::BuildGirdlePanel() {
  auto* grid = new QGridLayout(panGirdleBox);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setVerticalSpacing(2);
  for (int i = 0; i < kGirdlePanelRows; ++i) {
    const int16_t row = static_cast<int16_t>(i);
    QString caption = i == 0 ? QString("Calc.Girdle") : QString("Girdle %1").arg(i);
    chkGirdle[i] = new QCheckBox(caption, panGirdleBox);
    txtGirdle[i] = new QLineEdit(panGirdleBox);
    txtGirdle[i]->setFixedWidth(70);
    // The filter reports when a box gains or loses the focus, which eventFilter passes on with the
    // row number. The destructor takes it off again.
    txtGirdle[i]->installEventFilter(this);
    grid->addWidget(chkGirdle[i], i, 0);
    grid->addWidget(txtGirdle[i], i, 1);
    connect(chkGirdle[i], &QCheckBox::clicked, this,
            [this, row](bool on) { Run([row, on] { SetGirdleCheck(row, on); }); });
    connect(txtGirdle[i], &QLineEdit::textEdited, this, [this, row](const QString& text) {
      // Converted to a string of its own before Run, so the command works on a copy while
      // mirroring may set the box's text.
      const std::string t = ToCore(text);
      Run([row, t] { SetGirdleText(row, t); });
    });
  }
  cmdGirdle[0] = new QPushButton("Linestyle...", panGirdleBox);
  cmdGirdle[1] = new QPushButton("Deactivate", panGirdleBox);
  for (int i = 0; i < 2; ++i) {
    const int16_t index = static_cast<int16_t>(i);
    grid->addWidget(cmdGirdle[i], kGirdlePanelRows, i);
    connect(cmdGirdle[i], &QPushButton::clicked, this,
            [this, index] { Run([index] { GirdleCommand(index); }); });
  }
  // The empty row below the buttons takes up the spare height and keeps the rows together at the
  // top.
  grid->setRowStretch(kGirdlePanelRows + 1, 1);
}

void GeolPlotMain::MirrorGirdlePanel() {
  const GirdlePanel& panel = App().shell.girdlePanel;
  for (int i = 0; i < kGirdlePanelRows; ++i) {
    const GirdlePanelRow& row = panel.rows[static_cast<std::size_t>(i)];
    QLineEdit* box = txtGirdle[i];
    const QString text = FromCore(row.text);
    // The text is set only when it differs. Setting it always would send the cursor to the end of
    // the box after each letter typed, since each edit ends in a mirror pass.
    if (box->text() != text) {
      const QSignalBlocker block(box);
      box->setText(text);
    }
    // Starts from the frame's palette each time, so a row that is no longer active loses the dark
    // red and yellow without any separate reset.
    QPalette colours = panGirdleBox->palette();
    if (row.active) {
      colours.setColor(QPalette::Base, QColor(128, 0, 0));
      colours.setColor(QPalette::Text, QColor(255, 255, 0));
    }
    box->setPalette(colours);
    QCheckBox* check = chkGirdle[i];
    const QSignalBlocker block(check);
    check->setText(FromCore(row.caption));
    check->setChecked(row.checked);
    check->setEnabled(row.enabled);
  }
  cmdGirdle[1]->setEnabled(panel.deactivateEnabled);
  // While the user holds the thumb the slider is left alone, or it would be pulled out of the
  // hand. Otherwise it follows the state, with its signals blocked so that setting it does not
  // count as the user changing the density.
  if (!sldGridDensity->isSliderDown() && sldGridDensity->value() != GridSliderValue()) {
    const QSignalBlocker block(sldGridDensity);
    sldGridDensity->setValue(GridSliderValue());
  }
  panGridDensity->repaint();
}

void GeolPlotMain::BuildMapInfoToolbar() {
  toolMapInfo = new QToolBar("MapInfo", this);
  toolMapInfo->setMovable(false);
  toolMapInfo->setIconSize(QSize(kIcon, kIcon));
  // Puts the second toolbar on a row of its own below the first.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, toolMapInfo);
  struct Key {
    const char* key;
    const char* tooltip;
    MapInfoCommand command;
    int16_t arg;
  } keys[10] = {
      {"OpenMITable", "Open MapInfo Table", MapInfoCommand::File, 0},
      {"PlotMITable", "Plot MapInfo Table in Tarvelin projection", MapInfoCommand::PasteTable, 0},
      {"PointLink", "Point select and link from MapInfo", MapInfoCommand::Select, 0},
      {"MarqueeLink", "Marquee select and link from MapInfo map", MapInfoCommand::Select, 1},
      {"SelectTool", "MapInfo Select tool", MapInfoCommand::Select, 3},
      {"RectTool", "MapInfo Rectangle Select tool", MapInfoCommand::Select, 4},
      {"RadiusSelect", "MapInfo Radius select tool", MapInfoCommand::Select, 5},
      {"ZoomIn", "Zoom in", MapInfoCommand::Map, 1},
      {"ZoomOut", "Zoom out", MapInfoCommand::Map, 2},
      {"Grabber", "MapInfo Grabber tool", MapInfoCommand::Map, 6},
  };
  for (int i = 0; i < 10; ++i) {
    // Each button keeps a copy of its row, as the table is local to this method. The texts in it
    // are literals, so the copied pointers stay good.
    const Key k = keys[i];
    QAction* a = toolMapInfo->addAction(MapInfoIcon(i), k.tooltip);
    a->setData(QString(k.key));
    connect(a, &QAction::triggered, this,
            [this, k] { Run([k] { RunLinkCommand(k.command, k.arg); }); });
  }
}

void GeolPlotMain::BuildStatusLine() {
  panInfoLine = new QLabel(this);
  // Plain text is forced because a label otherwise guesses, and text that looks like markup would
  // be rendered instead of shown as written.
  panInfoLine->setTextFormat(Qt::PlainText);
  panInfoLine->setFrameShape(QFrame::Panel);
  panInfoLine->setFrameShadow(QFrame::Sunken);
  panInfoLine->setText(FromCoreWithNames(App().stereonet.gInfoText));
  panDipAzBox = new QLabel(this);
  panDipAzBox->setTextFormat(Qt::PlainText);
  panDipAzBox->setFrameShape(QFrame::Panel);
  panDipAzBox->setFrameShadow(QFrame::Sunken);
  panDipAzBox->setMinimumWidth(260);  // a line and the plane of its pole
  progBar = new QProgressBar(this);
  progBar->setMaximumWidth(140);
  // The bar starts hidden and later trades places with the readout beside it: ShowProgress shows
  // one and hides the other.
  progBar->hide();
  statusBar()->addWidget(panInfoLine, 1);
  statusBar()->addPermanentWidget(panDipAzBox);
  statusBar()->addPermanentWidget(progBar);
}

// Slots 8 and 9 of the font and colour settings belong to the readout and the info line. The same
// number picks both the font and its colour.
void GeolPlotMain::ApplyPanelFonts() {
  const Settings& s = App().settings;
  auto apply = [&s](QLabel* label, int i) {
    const FontSpec& f = s.gFonts[static_cast<std::size_t>(i)];
    QFont font(FromCore(f.name));
    // A stored size of zero or less is passed over and the font keeps its default size, since Qt
    // accepts only positive point sizes.
    if (f.size > 0) font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ToQColor(s.gFontColours[static_cast<std::size_t>(i)]));
    label->setPalette(p);
  };
  apply(panDipAzBox, 8);
  apply(panInfoLine, 9);
}

// ---------------------------------------------------------------- windows

std::unique_ptr<PlotWindow> GeolPlotMain::createPlotWindow() {
  return std::make_unique<PlotFormWindow>(*this);
}

void GeolPlotMain::showToolbarPanel() {
  App().shell.toolbar.panToolbarBoxVisible = true;
  MirrorAll();
}

// A new plot's rows start unticked; nothing is drawn for it.
void GeolPlotMain::uncheckGirdle(int row) {
  // A row number outside the panel changes nothing, but the widgets are mirrored all the same.
  if (row >= 0 && row < kGirdlePanelRows)
    App().shell.girdlePanel.rows[static_cast<std::size_t>(row)].checked = false;
  MirrorAll();
}

void GeolPlotMain::closeIntroWindow() {
  if (intro_) {
    intro_->close();
    // Deletion waits for the event loop, so a handler of the intro window that is still running
    // can finish. Clearing the pointer at once keeps a second call from closing it again.
    intro_->deleteLater();
    intro_ = nullptr;
  }
}

// Finds a plot's window by the tag of its form. Windows already unloaded do not count, even while
// the area still lists them, and null comes back when no window is left, which callers have to
// check.
PlotSubWindow* GeolPlotMain::SubWindowOf(int32_t plot) const {
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (auto* sub = dynamic_cast<PlotSubWindow*>(w);
        sub && !sub->Unloaded() && sub->Form()->Tag() == plot)
      return sub;
  return nullptr;
}

// Code 0 cascades, 1 tiles one above another, 3 lines up the minimised windows, and any other
// value tiles side by side. Hidden windows are left out in each case.
void GeolPlotMain::ArrangeWindows(int code) {
  const QRect area = mdiArea->viewport()->rect();
  std::vector<QMdiSubWindow*> shown, minimised;
  // Cascaded, the window on top stays on top, at the end of the cascade.
  for (QMdiSubWindow* w :
       mdiArea->subWindowList(code == 0 ? QMdiArea::StackingOrder : QMdiArea::CreationOrder)) {
    if (!w->isVisible()) continue;
    (w->isMinimized() ? minimised : shown).push_back(w);
  }
  if (code == 3) {
    // Icons in a row along the bottom, left to right.
    int x = 0;
    for (QMdiSubWindow* w : minimised) {
      const QSize size = w->size();
      // Each icon starts where the one before ended: with icons 160 pixels wide they stand at 0,
      // 160 and 320.
      w->move(x, area.height() - size.height());
      x += size.width();
    }
    return;
  }
  if (shown.empty()) return;
  const int n = static_cast<int>(shown.size());
  // Where there are minimised windows, a strip as high as the first of them is kept free at the
  // bottom, so tiles and cascade do not cover the icons.
  const int iconRow = minimised.empty() ? 0 : minimised.front()->height();
  const int height = std::max(1, area.height() - iconRow);
  if (code == 0) {
    Cascade(shown, QSize(area.width(), height));
    return;
  }
  // Every plot window shows its plot at the least size of the largest of them.
  WindowPlace least;
  for (QMdiSubWindow* w : shown) {
    // Done before the tiles are given out, as a maximised window would otherwise hold on to that
    // state instead of taking its place.
    if (w->isMaximized()) w->showNormal();
    if (auto* sub = dynamic_cast<PlotSubWindow*>(w)) {
      const QSize s = sub->LeastShowingPlot();
      least.width = std::max(least.width, s.width());
      least.height = std::max(least.height, s.height());
    }
  }
  const std::vector<WindowPlace> places = TilePlaces(
      n, area.width(), height, code == 1 ? Tiling::kOneAboveAnother : Tiling::kSideBySide, least);
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = shown[static_cast<std::size_t>(i)];
    const WindowPlace& p = places[static_cast<std::size_t>(i)];
    const QRect place(p.left, p.top, p.width, p.height);
    w->setGeometry(place);
    // A window never sized yet takes its first size at this resize: the tile
    // is given again.
    if (w->geometry() != place) w->setGeometry(place);
  }
}

// Each window at the size a new plot window gets, as far as the area allows,
// one title bar right of and below the one before; where the area has no room
// for another step, the next window starts again at its top left.
void GeolPlotMain::Cascade(const std::vector<QMdiSubWindow*>& windows, QSize area) {
  const int n = static_cast<int>(windows.size());
  const double tpp = TwipsPerPixel();
  const WindowSize wanted = NewPlotWindowSize(App().settings, width() * tpp);
  QMdiSubWindow* first = windows.front();
  // A title bar plus a frame width, so that each window's title stays readable beneath the next.
  // The lower bound of 1 protects the division by the step further down.
  const int step = std::max(
      1, first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first) +
             first->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, first));
  // As much of the wanted length as leaves room for every step, but never
  // less than half the area for the sake of the steps.
  auto fit = [n, step](double wantedPixels, int room) {
    const int want = std::clamp(static_cast<int>(std::lround(wantedPixels)), 1, std::max(1, room));
    // Say 4 windows, a step of 30 and an area of 1000 by 600, with 900 by 700 wanted. The width
    // stays 900, as 1000 - 90 = 910 leaves room for it; the height is first cut to 600 and then to
    // 600 - 90 = 510. With 20 windows the steps would leave only 430 by 30, so half the area, 500
    // by 300, is used.
    return std::max(std::min(want, std::max(1, room / 2)), std::min(want, room - (n - 1) * step));
  };
  const int w = fit(wanted.width / tpp, area.width());
  const int h = fit(wanted.height / tpp, area.height());
  // The number of places before the cascade starts again. In the case of 900 by 510 above, the
  // smaller remainder is 90, giving 90 / 30 + 1 = 4 places at offsets 0 to 90. With 500 by 300
  // there are 300 / 30 + 1 = 11, so the twelfth window is back at the top left.
  const int steps = std::max(1, std::min(area.width() - w, area.height() - h) / step + 1);
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* window = windows[static_cast<std::size_t>(i)];
    if (window->isMaximized()) window->showNormal();
    const int offset = i % steps * step;
    window->setGeometry(offset, offset, w, h);
    // Each at the size of a new window, widening as one does for its boxes.
    if (auto* sub = dynamic_cast<PlotSubWindow*>(window)) sub->SizedByProgram();
  }
}

// Null means that no plot window is active or that the one found is already unloaded. MirrorMenus
// then shows the main window's own menus.
frmPlotForms* GeolPlotMain::ActiveForm() const {
  // While the program has no active window (a tool dialog closed, nothing took
  // the activation back) the plot window last active is still the user's.
  QMdiSubWindow* window = mdiArea->activeSubWindow();
  if (!window) window = mdiArea->currentSubWindow();
  auto* sub = dynamic_cast<PlotSubWindow*>(window);
  if (sub && !sub->Unloaded()) return sub->Form();
  return nullptr;
}

// Called when the active window in the area changes, also with null when none is active any more.
// For a plot window the mirroring comes with Run; in the other case there is no command to run and
// only the widgets are refreshed.
void GeolPlotMain::Activated(QMdiSubWindow* window) {
  auto* sub = dynamic_cast<PlotSubWindow*>(window);
  if (sub && !sub->Unloaded()) {
    const int32_t plot = sub->Form()->Tag();
    Run([plot] { ActivatePlotForm(plot); });
    return;
  }
  MirrorAll();
}

void GeolPlotMain::MirrorAll() {
  // Setting widgets can lead back here, for instance through the controlsChanged hook. The inner
  // call returns at once, which stops an endless round.
  if (mirroring_) return;
  mirroring_ = true;
  MirrorToolbar();
  MirrorMenus();
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (auto* sub = dynamic_cast<PlotSubWindow*>(w); sub && !sub->Unloaded()) sub->Form()->Mirror();
  mirroring_ = false;
}

void GeolPlotMain::ShowProgress(bool shown, int32_t minimum, int32_t maximum, int32_t value) {
  if (!shown) {
    progBar->hide();
    panDipAzBox->show();
    return;
  }
  // The bar moves, and the windows repaint with it, a few times a second while
  // the pass goes on (a bar that moved at every step would repaint the windows
  // at every step); what the user does meanwhile waits for the pass to end.
  constexpr qint64 kRepaintEveryMs = 200;
  const bool due = progBar->isHidden() || !sincePassRepaint_.isValid() ||
                   sincePassRepaint_.elapsed() >= kRepaintEveryMs;
  // Between repaints the call returns before the bar is touched, so a pass of two seconds moves it
  // about ten times however many steps it has. The second test stops a call that arrives from
  // within the event processing below.
  if (!due || repaintingDuringPass_) return;
  // A maximum below the minimum is raised to it, which keeps both the range and the clamp on the
  // next line valid.
  progBar->setRange(minimum, std::max(minimum, maximum));
  progBar->setValue(std::clamp(value, minimum, std::max(minimum, maximum)));
  panDipAzBox->hide();
  progBar->show();
  repaintingDuringPass_ = true;
  // Lets the windows repaint while the calculation holds the thread. Mouse and key events stay in
  // the queue until later, and commands set off by other events are turned away by Run while the
  // flag is set.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  repaintingDuringPass_ = false;
  // Timed from the end of the repaint, so slow repainting cannot take up the whole pass.
  sincePassRepaint_.start();
}

void GeolPlotMain::ShowInfoLine(const std::string& text) {
  panInfoLine->setText(FromCoreWithNames(text));
  // Painted at once and not at the next turn of the event loop, so the text is visible even when a
  // long calculation follows directly.
  panInfoLine->repaint();
}

void GeolPlotMain::ShowGirdlePanel(bool show) {
  ShowGirdlePanelState(show);
  MirrorAll();
}

void GeolPlotMain::ShowReadout(const std::string& text) {
  panDipAzBox->setText(FromCore(text));
  panDipAzBox->repaint();
}

// Restores the window from the settings, where lengths are in twips: at 15 twips to the pixel a
// stored width of 14400 gives 960 pixels. State 0 is a normal window, held to at least 200 by 150
// pixels so that an empty or tiny stored size still gives a usable one.
void GeolPlotMain::ApplyPlacement() {
  const MainWindowPlacement& w = App().settings.mainWindow;
  const double tpp = TwipsPerPixel();
  auto px = [tpp](float twips) { return static_cast<int>(std::lround(twips / tpp)); };
  if (w.state == 0) {
    setGeometry(px(w.left), px(w.top), std::max(px(w.width), 200), std::max(px(w.height), 150));
    setWindowState(Qt::WindowNoState);
    // A place stored on a larger screen, or past this one's edges, comes onto it.
    MoveOnScreen(this, pos());
  } else {
    // A stored minimised state comes back maximised.
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    setWindowState(Qt::WindowMaximized);
  }
}

// Counterpart of ApplyPlacement, with state 0 for normal, 1 for minimised and 2 for maximised.
void GeolPlotMain::StorePlacement() {
  MainWindowPlacement& w = App().settings.mainWindow;
  const double tpp = TwipsPerPixel();
  w.state = static_cast<int16_t>(isMinimized() ? 1 : isMaximized() ? 2 : 0);
  // The stored rectangle is left as it was, so the settings keep the last normal place and not the
  // size of a maximised or minimised window.
  if (w.state != 0) return;
  // geometry() leaves out the window frame, just as setGeometry does when the place is restored.
  // Mixing it with a position that includes the frame would shift the window at each start.
  const QRect g = geometry();
  w.left = static_cast<float>(g.x() * tpp);
  w.top = static_cast<float>(g.y() * tpp);
  w.width = static_cast<float>(g.width() * tpp);
  w.height = static_cast<float>(g.height() * tpp);
}

void GeolPlotMain::closeEvent(QCloseEvent* event) {
  // Once closing has been agreed, or the destructor has begun, a further close event passes
  // without asking CloseProgram again.
  if (closing_) {
    event->accept();
    return;
  }
  StorePlacement();
  bool closed = false;
  // The answer stays false if Run drops the command during a calculation or the command throws, so
  // in both cases the window remains open.
  Run([&closed] { closed = CloseProgram(); });
  if (!closed) {
    event->ignore();
    return;
  }
  closing_ = true;
  closeIntroWindow();
  event->accept();
}

// Watches the density slider, the girdle boxes and the background of the plot area. It only acts
// on the side: each event is handed on to the base class and still reaches its widget.
bool GeolPlotMain::eventFilter(QObject* watched, QEvent* event) {
  const bool focusIn = event->type() == QEvent::FocusIn;
  // Switching to another window or a menu is not leaving the box.
  const bool away = event->type() == QEvent::FocusOut &&
                    (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason ||
                     static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason);
  // Only a loss of focus can be passed over as a mere switch of window. When the focus comes back,
  // the gain is reported even though no loss was reported before it.
  if ((focusIn || event->type() == QEvent::FocusOut) && !away) {
    if (watched == sldGridDensity && !focusIn) Run([] { GridSliderLostFocus(); });
    for (int i = 0; i < kGirdlePanelRows; ++i) {
      if (watched != txtGirdle[i]) continue;
      const int16_t row = static_cast<int16_t>(i);
      if (focusIn)
        Run([row] { GirdleTextFocused(row); });
      else
        Run([row] { GirdleTextLostFocus(row); });
    }
  }
  if (watched == mdiArea->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int32_t current = App().plots.gCurrentPlot;
    // A right click on the background opens the View menu of the current plot, if there is one;
    // plot numbers start above zero.
    if (mouse->button() == Qt::RightButton && current > 0) {
      for (QMdiSubWindow* w : mdiArea->subWindowList())
        if (auto* sub = dynamic_cast<PlotSubWindow*>(w);
            sub && !sub->Unloaded() && sub->Form()->Tag() == current)
          sub->Form()->ViewMenu()->popup(mouse->globalPosition().toPoint());
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Fills in the functions through which the rest of the program reaches the windows. They hold the
// main window by reference, so they may be called only while it exists. Those that name a plot
// look its window up at each call and do nothing, or return false, when it has gone.
void InstallWindowHooks(GeolPlotMain& main) {
  Hooks& hooks = App().hooks;
  hooks.showInfoLine = [&main](const std::string& text) { main.ShowInfoLine(text); };
  hooks.showGirdlePanel = [&main](bool show) { main.ShowGirdlePanel(show); };
  hooks.showReadout = [&main](const std::string& text) { main.ShowReadout(text); };
  hooks.controlsChanged = [&main] { main.MirrorAll(); };
  hooks.growLegendPicture = [&main](int32_t plot, int32_t twips) {
    if (PlotSubWindow* sub = main.SubWindowOf(plot)) sub->Form()->GrowLegend(twips);
  };
  hooks.fitLegendPicture = [&main](int32_t plot, double textRight) {
    PlotSubWindow* sub = main.SubWindowOf(plot);
    return sub && sub->Form()->FitLegend(textRight);
  };
  // The text and the flag of the hook are not used: the form is told only which box to show.
  hooks.setStatsBox = [&main](int32_t plot, int16_t box, const std::string&, bool) {
    if (PlotSubWindow* sub = main.SubWindowOf(plot)) sub->Form()->ShowStatsBox(box);
  };
  hooks.showProgressBar = [&main](bool shown, int32_t minimum, int32_t maximum, int32_t value) {
    main.ShowProgress(shown, minimum, maximum, value);
  };
  hooks.activatePlotWindow = [&main](int32_t plot) {
    PlotSubWindow* sub = main.SubWindowOf(plot);
    if (!sub) return;
    // When this changes the active window, the area's signal leads to Activated, which makes the
    // plot current by way of Run. The test below then finds nothing left to do.
    main.Area()->setActiveSubWindow(sub);
    // Activating the window that is active already changes nothing by itself.
    if (App().plots.gCurrentPlot != plot) ActivatePlotForm(plot);
  };
  hooks.plotWindowPlacement = [&main](int32_t plot, PlotPlacement& placement) {
    PlotSubWindow* sub = main.SubWindowOf(plot);
    if (!sub) return false;
    // Filled in only when the window is found. On false the caller's structure is unchanged and
    // must not be read as a result.
    placement = sub->Placement(main.TwipsPerPixel());
    return true;
  };
  hooks.setPlotWindowPlacement = [&main](int32_t plot, const PlotPlacementChange& change) {
    if (PlotSubWindow* sub = main.SubWindowOf(plot)) sub->Place(change, main.TwipsPerPixel());
  };
  hooks.popupPlotMenu = [&main](int32_t plot, PlotMenu menu) {
    for (QMdiSubWindow* w : main.Area()->subWindowList())
      if (auto* sub = dynamic_cast<PlotSubWindow*>(w);
          sub && !sub->Unloaded() && sub->Form()->Tag() == plot) {
        QMenu* popup = menu == PlotMenu::Edit ? sub->Form()->EditMenu() : sub->Form()->ViewMenu();
        // popup returns at once and does not wait for a choice, so the caller goes on while the
        // menu is open.
        popup->popup(QCursor::pos());
      }
  };
  hooks.applyWindowFonts = [&main] {
    for (QMdiSubWindow* w : main.Area()->subWindowList())
      if (auto* sub = dynamic_cast<PlotSubWindow*>(w); sub && !sub->Unloaded()) {
        sub->Form()->ApplyFontsAndColours();
        // The drawing surface has a text colour of its own, so it is set separately from the
        // form's fonts, using colour slot 0.
        sub->Form()->picStereoArea->Surface().SetForeColor(
            static_cast<Rgb>(App().settings.gFontColours[0]));
      }
    main.ApplyPanelFonts();
  };
  hooks.placePlotBeside = [&main](int32_t plot, int32_t neighbour) {
    PlotSubWindow *moved = nullptr, *beside = nullptr;
    for (QMdiSubWindow* w : main.Area()->subWindowList())
      if (auto* sub = dynamic_cast<PlotSubWindow*>(w); sub && !sub->Unloaded()) {
        if (sub->Form()->Tag() == plot) moved = sub;
        if (sub->Form()->Tag() == neighbour) beside = sub;
      }
    // Both windows must be open and different, otherwise nothing moves.
    if (!moved || !beside || moved == beside) return;
    // The left edge is worked out from the neighbour's place, both widths and the width of the
    // area, while the top is simply the neighbour's. KeepPlace has to come after the move, once
    // the window stands at its new position.
    moved->move(SideBySideLeft(beside->x(), beside->width(), moved->width(),
                               main.Area()->viewport()->width()),
                beside->y());
    moved->KeepPlace();
  };
  InstallDataWindowHooks(&main);
  // Makes this window known to the rest of the program. The destructor clears the pointer again,
  // but only if it still points to the same window.
  App().plots.mainWindow = &main;
}

}  // namespace tv
