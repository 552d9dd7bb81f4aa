#include "shell/ui/PlotForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "analysis/KinematicAxes.h"
#include "data/OpenPlot.h"
#include "data/PlotSave.h"
#include "data/Workspace.h"
#include "shell/ControlState.h"
#include "shell/MainCommands.h"
#include "shell/PlotForms.h"
#include "shell/PlotLayout.h"
#include "shell/ui/MainWindow.h"
#include "stereonet/DrawTarget.h"
#include "stereonet/NetFrame.h"
#include "platform/qt/Text1252.h"
#include "AppState.h"

namespace tv {

namespace {

// Sizes of the boxes as designed (twips) and of the controls inside the
// picture (picture units).
constexpr double kDescWidth = 1500;
constexpr double kLegendWidth = 2400;
constexpr double kStatsWidth = 2400;
constexpr double kStatsHeight = 2400;
constexpr double kResizeButtonLeft = -1090;
constexpr double kResizeButtonTop = 1090;
constexpr double kResizeButtonWidth = 900;
constexpr double kFabricTop = 1090;
constexpr Rgb kPictureGrey = 0xC0C0C0;

QColor ToQColor(int32_t c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QFont ToQFont(const FontSpec& spec) {
  QFont font(FromCore(spec.name));
  if (spec.size > 0) font.setPointSizeF(spec.size);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikethrough);
  return font;
}

void SetTextColour(QWidget* w, int32_t colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, ToQColor(colour));
  p.setColor(QPalette::WindowText, ToQColor(colour));
  w->setPalette(p);
}

PlotFormControls& NoControls() {
  static PlotFormControls none;
  return none;
}

}  // namespace

// ---------------------------------------------------------------- picture box

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), surface_(1, 1) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::FitSurface() {
  const double l = surface_.ScaleLeft(), t = surface_.ScaleTop();
  const double w = surface_.ScaleWidth(), h = surface_.ScaleHeight();
  surface_.Resize(width(), height());
  surface_.Scale(l, t, l + w, t + h);
}

QPoint PictureBox::ToWidget(double x, double y) const {
  const double w = surface_.ScaleWidth(), h = surface_.ScaleHeight();
  if (w == 0 || h == 0) return {};
  return QPoint(static_cast<int>(std::lround((x - surface_.ScaleLeft()) / w * width())),
                static_cast<int>(std::lround((y - surface_.ScaleTop()) / h * height())));
}

int PictureBox::WidthToWidget(double units) const {
  const double w = surface_.ScaleWidth();
  return w == 0 ? 0 : static_cast<int>(std::lround(std::abs(units / w) * width()));
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_.Image());
}

void PictureBox::resizeEvent(QResizeEvent*) { FitSurface(); }

// ---------------------------------------------------------------- the window

#define ITEM(expr) [=, this]() -> const MenuItem& { \
  PlotFormControls* c = PlotFormOf(tag_);        \
  return c ? c->expr : NoControls().expr;        \
}

frmPlotForms::frmPlotForms(GeolPlotMain& main, int32_t plot) : main_(main), tag_(plot) {
  tabLayers = new QTabBar(this);
  tabLayers->setExpanding(false);
  connect(tabLayers, &QTabBar::currentChanged, this, [this](int index) {
    if (PlotFormControls* c = PlotFormOf(tag_)) c->selectedTab = index + 1;
  });
  picStereoArea = new PictureBox(this);
  picStereoArea->Surface().Scale(-1100, 1100, 1100, -1100);
  picLegendBox = new PictureBox(this);
  txtDescBox = new QPlainTextEdit(this);
  for (QPlainTextEdit*& box : txtStatsBox) {
    box = new QPlainTextEdit(this);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
  }
  txtFabricBox = new QLineEdit(picStereoArea);
  lblNumBox = new QLabel(picStereoArea);
  lblNumBox->setTextFormat(Qt::PlainText);
  cmdResizeButton = new QPushButton("Replot into current window", picStereoArea);
  cmdResizeButton->hide();
  connect(cmdResizeButton, &QPushButton::clicked, this, [this] { ReplotIntoWindowClicked(); });
  BuildMenus();
  ApplyFontsAndColours();
}

frmPlotForms::~frmPlotForms() {
  if (PlotPicture(tag_) == &picStereoArea->Surface()) SetPlotPicture(tag_, nullptr);
  if (LegendPicture(tag_) == &picLegendBox->Surface()) SetLegendPicture(tag_, nullptr);
}

QAction* frmPlotForms::AddItem(QMenu* menu, const MenuItem& item, std::function<void()> action,
                               bool checkable) {
  QAction* a = menu->addAction(FromCore(item.caption));
  a->setCheckable(checkable);
  if (action)
    connect(a, &QAction::triggered, this, [this, action] { main_.Run(action); });
  return a;
}

void frmPlotForms::BuildMenus() {
  auto add = [this](QMenu* menu, std::function<const MenuItem&()> item,
                    std::function<void()> action, bool checkable = false) {
    QAction* a = AddItem(menu, item(), std::move(action), checkable);
    bound_.emplace_back(a, std::move(item));
    return a;
  };
  auto press = [](ToolbarGroup g, int i) {
    return [g, i] { App().shell.toolbar.SetValue(g, i, true); };
  };
  auto toggle = [](ToolbarGroup g, int i) {
    return [g, i] {
      MainToolbar& tb = App().shell.toolbar;
      tb.SetValue(g, i, !tb.Button(g, i).pressed);
    };
  };

  mnuFile = new QMenu("&File", this);
  add(mnuFile, ITEM(mnuFileLoad[0]), [] { OpenPlot("New"); });
  add(mnuFile, ITEM(mnuFileLoad[1]), [] { OpenPlot("Merge"); });
  add(mnuFile, ITEM(mnuFileLoad[2]), [] { OpenPlot("Overlay"); });
  add(mnuFile, ITEM(mnuFileLoad[3]), [] { OpenPlot("Blank"); });
  add(mnuFile, ITEM(mnuFileLoad[4]), [] {
    WorkspaceFileDialog("Open");
    const Settings& s = App().settings;
    if (!s.LastUsedWSpaceFileTitle.empty()) OpenWorkspace(s.LastUsedWorkSpaceFileName);
  });
  mnuFile->addSeparator();
  add(mnuFile, ITEM(mnuFileMILink[0]), [] { RunMapInfoCommand(MapInfoCommand::Link, 0); });
  add(mnuFile, ITEM(mnuFileMILink[1]), [] { RunMapInfoCommand(MapInfoCommand::CloseLink, 0); });
  add(mnuFile, ITEM(mnuFileFormat), [] { ShowDataConventions(14); });
  mnuFile->addSeparator();
  for (int i = 0; i <= 2; ++i)
    add(mnuFile, ITEM(mnuFileSave[static_cast<std::size_t>(i)]),
        [i] {
          int16_t mode = static_cast<int16_t>(i);
          SavePlot(mode);
        });
  add(mnuFile, ITEM(mnuFileSave[3]), [] { SaveWorkspace(); });
  mnuFile->addSeparator();
  add(mnuFile, ITEM(mnuFileClose[0]), [] {
    PlotStore& store = App().plots;
    if (store.CurrentRecord())
      if (PlotWindow* w = store.gPlotForms(store.gCurrentPlot)) w->close();
  });
  add(mnuFile, ITEM(mnuFileClose[1]), [] {
    PlotStore& store = App().plots;
    for (int32_t p = 1; p <= store.SlotCount(); ++p)
      if (store.gPlotData(p).SlotClosed == kFalse16)
        if (PlotWindow* w = store.gPlotForms(p)) w->close();
  });
  mnuFile->addSeparator();
  add(mnuFile, ITEM(mnuFilePrint), [] { ShowPrintPage(); });
  mnuFile->addSeparator();
  add(mnuFile, ITEM(mnuFileQuit), [this] {
    PlotStore& store = App().plots;
    for (int32_t p = 1; p <= store.SlotCount(); ++p)
      if (PlotWindow* w = store.gPlotForms(p)) w->close();
    QMetaObject::invokeMethod(&main_, [this] { main_.close(); }, Qt::QueuedConnection);
  });
  recentSeparator_ = mnuFile->addSeparator();

  mnuEdit = new QMenu("&Edit", this);
  for (int i = 1; i <= 8; ++i)
    add(mnuEdit, ITEM(mnuEditSelection[static_cast<std::size_t>(i)]), nullptr);
  add(mnuEdit, ITEM(mnuEditRemoveOverlay), nullptr);
  add(mnuEdit, ITEM(mnuEditRemoveAnnotation), nullptr);

  mnuPlotTypes = new QMenu("&Plot", this);
  for (int i = 1; i <= 3; ++i)
    add(mnuPlotTypes, ITEM(mnuPlotDataType[static_cast<std::size_t>(i)]),
        press(ToolbarGroup::DataType, i), true);
  add(mnuPlotTypes, ITEM(mnuPlotSecondary), nullptr, true);
  mnuPlotTypes->addSeparator();
  for (int i = 1; i <= 3; ++i)
    add(mnuPlotTypes, ITEM(mnuPlotType[static_cast<std::size_t>(i)]),
        press(ToolbarGroup::PlotType, i), true);
  mnuPlotTypes->addSeparator();
  for (int i = 0; i <= 11; ++i) {
    if (i == 7) {
      mnuPlotTypes->addSeparator();
      continue;
    }
    add(mnuPlotTypes, ITEM(mnuPlotSymbols[static_cast<std::size_t>(i)]), nullptr, i <= 6);
  }
  add(mnuPlotTypes, ITEM(mnuPlotIntersection), [] { hook::MakeIntersectionPlot(); });
  mnuPlotTypes->addSeparator();
  // The kinematic items are always there and never checked: they need no state.
  static const std::array<MenuItem, 3> mnuKinematicPlots = {
      MenuItem{"P &&& T &kinematic axes on single plot"},
      MenuItem{"P &&& T kin&ematic axes on separate plots"},
      MenuItem{"Contoured P && T kinematic a&xes"}};
  for (int i = 0; i <= 2; ++i)
    add(
        mnuPlotTypes,
        [i]() -> const MenuItem& { return mnuKinematicPlots[static_cast<std::size_t>(i)]; },
        [i] { MakeKinematicPlotEntry(static_cast<int16_t>(i)); });

  mnuView = new QMenu("&View", this);
  for (int i = 0; i <= 8; ++i)
    add(mnuView, ITEM(mnuViewLegends[static_cast<std::size_t>(i)]),
        toggle(ToolbarGroup::Display, i), true);
  add(mnuView, ITEM(mnuViewClassification), toggle(ToolbarGroup::Classification, 0), true);
  add(mnuView, ITEM(mnuViewAdvStats), nullptr);
  add(mnuView, ITEM(mnuViewAnnotations), nullptr);

  mnuMapInfoTop = new QMenu("&MapInfo", this);
  const std::pair<MapInfoCommand, int16_t> gis[8] = {
      {MapInfoCommand::File, 0},       {MapInfoCommand::File, 1},       {MapInfoCommand::Window, 0},
      {MapInfoCommand::Window, 1},     {MapInfoCommand::File, -1},      {MapInfoCommand::PasteTable, 0},
      {MapInfoCommand::PasteTable, 1}, {MapInfoCommand::PasteTable, 2}};
  for (int i = 0; i <= 7; ++i) {
    if (i == 4) {
      mnuMapInfoTop->addSeparator();
      continue;
    }
    const auto command = gis[i];
    add(mnuMapInfoTop, ITEM(mnuMapInfo[static_cast<std::size_t>(i)]),
        [command] { RunMapInfoCommand(command.first, command.second); });
  }

  mnuHelps = new QMenu("&Help", this);
  mnuHelps->addAction("Tarvelin Help &Contents...", this, [this] { main_.Run([] { ShowHelp(0); }); });
  mnuHelps->addAction("&How to use Help...", this, [this] { main_.Run([] { ShowHelp(1); }); });
  mnuHelps->addAction("&About Tarvelin...", this, [this] { main_.Run([] { ShowAbout(); }); });

  menus_ = {mnuFile, mnuEdit, mnuPlotTypes, mnuView, mnuMapInfoTop, mnuHelps};
}

#undef ITEM

double frmPlotForms::TwipsPerPixel() const { return main_.TwipsPerPixel(); }

void frmPlotForms::ApplyFontsAndColours() {
  const Settings& s = App().settings;
  auto font = [&s](int i) { return ToQFont(s.gFonts[static_cast<std::size_t>(i)]); };
  auto colour = [&s](int i) { return s.gFontColours[static_cast<std::size_t>(i)]; };
  for (QPlainTextEdit* box : txtStatsBox) {
    box->setFont(font(1));
    SetTextColour(box, colour(1));
  }
  for (QWidget* w : {static_cast<QWidget*>(picLegendBox), static_cast<QWidget*>(lblNumBox),
                     static_cast<QWidget*>(txtDescBox)}) {
    w->setFont(font(2));
    SetTextColour(w, colour(2));
  }
  txtFabricBox->setFont(font(3));
  SetTextColour(txtFabricBox, colour(3));
  picStereoArea->setFont(font(0));
  picStereoArea->Surface().SetFont(s.gFonts[0]);
  picLegendBox->Surface().SetFont(s.gFonts[2]);
  picLegendBox->Surface().SetForeColor(static_cast<Rgb>(s.gFontColours[2]));
  picLegendBox->Surface().SetBackColor(0xFFFFFF);
  picLegendBox->Surface().SetFillStyle(kFillTransparent);  // a picture's own default
}

void frmPlotForms::Mirror() {
  PlotFormControls* c = PlotFormOf(tag_);
  if (!c) return;
  if (QWidget* sub = parentWidget()) sub->setWindowTitle(FromCore(c->caption));
  for (auto& [action, item] : bound_) {
    const MenuItem& m = item();
    action->setText(FromCore(m.caption));
    action->setEnabled(m.enabled);
    action->setVisible(m.visible);
    if (action->isCheckable()) action->setChecked(m.checked);
  }
  mnuMapInfoTop->menuAction()->setVisible(c->mnuMapInfoTop.visible);
  mnuMapInfoTop->menuAction()->setEnabled(c->mnuMapInfoTop.enabled);

  // Recent files after the separator at the end of the File menu.
  if (recentActions_.size() + 1 != c->mnuFilePrevious.size()) {
    for (QAction* a : recentActions_) mnuFile->removeAction(a), a->deleteLater();
    recentActions_.clear();
    for (std::size_t i = 1; i < c->mnuFilePrevious.size(); ++i) {
      QAction* a = mnuFile->addAction(QString());
      connect(a, &QAction::triggered, this, [this, i] {
        main_.Run([this, i] {
          PlotFormControls* form = PlotFormOf(tag_);
          if (form && i < form->mnuFilePrevious.size())
            OpenPlot("File" + form->mnuFilePrevious[i].caption);
        });
      });
      recentActions_.push_back(a);
    }
  }
  for (std::size_t i = 0; i < recentActions_.size(); ++i)
    recentActions_[i]->setText(PathCaption(c->mnuFilePrevious[i + 1].caption));
  recentSeparator_->setVisible(!recentActions_.empty());

  txtStatsBox[0]->setVisible(c->txtStatsBoxVisible[0]);
  txtStatsBox[1]->setVisible(c->txtStatsBoxVisible[1]);
  txtFabricBox->setVisible(c->txtFabricBoxVisible);
  txtDescBox->setVisible(c->txtDescBoxVisible);
  cmdResizeButton->setVisible(c->cmdResizeButtonVisible);
  if (lblNumBox->text() != FromCore(c->countLabel)) {
    lblNumBox->setText(FromCore(c->countLabel));
    lblNumBox->adjustSize();
  }
  const QString fabric = FromCore(c->fabricText);
  if (txtFabricBox->property("shown").toString() != fabric) {
    txtFabricBox->setText(fabric);
    txtFabricBox->setProperty("shown", fabric);
  }
  const QString desc = FromCore(c->descText);
  if (txtDescBox->property("shown").toString() != desc) {
    txtDescBox->setPlainText(desc);
    txtDescBox->setProperty("shown", desc);
  }

  QSignalBlocker block(tabLayers);
  if (tabLayers->count() != static_cast<int>(c->tabs.size())) {
    while (tabLayers->count() > 0) tabLayers->removeTab(0);
    for (std::size_t i = 0; i < c->tabs.size(); ++i) tabLayers->addTab(QString());
  }
  for (std::size_t i = 0; i < c->tabs.size(); ++i) {
    tabLayers->setTabText(static_cast<int>(i), FromCore(c->tabs[i].caption));
    tabLayers->setTabToolTip(static_cast<int>(i), FromCore(c->tabs[i].tooltip));
  }
  if (c->selectedTab >= 1) tabLayers->setCurrentIndex(c->selectedTab - 1);
  picStereoArea->update();
  picLegendBox->update();
}

void frmPlotForms::Arrange() {
  QWidget* window = parentWidget();
  PlotFormControls* c = PlotFormOf(tag_);
  if (!window || !c) return;
  const double tpp = TwipsPerPixel();
  const MainToolbar& tb = App().shell.toolbar;
  PlotFormLayoutInput in;
  in.windowWidth = window->width() * tpp;
  in.windowHeight = window->height() * tpp;
  in.tabHeight = tabLayers->sizeHint().height() * tpp;
  in.minimised = window->isMinimized();
  in.descWidth = kDescWidth;
  in.legendWidth = kLegendWidth;
  in.legendHeight = picLegendBox->height() * tpp;
  in.statsWidth = kStatsWidth;
  in.statsHeight = kStatsHeight;
  in.resizeButtonLeft = kResizeButtonLeft;
  in.resizeButtonWidth = kResizeButtonWidth;
  in.fabricButtonDown = tb.Button(ToolbarGroup::Display, 1).pressed;
  in.descButtonDown = tb.Button(ToolbarGroup::Display, 2).pressed;
  const PlotFormLayout out = ArrangePlotForm(in);

  auto px = [tpp](double twips) { return static_cast<int>(std::lround(twips / tpp)); };
  auto place = [&](QWidget* w, const TwipRect& r) {
    w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
  };
  if (out.windowHeight) window->resize(window->width(), px(*out.windowHeight));
  if (out.arranged) {
    place(picStereoArea, out.picture);
    tabLayers->setGeometry(0, 0, px(out.tabWidth), px(out.picture.top));
    place(txtDescBox, out.desc);
    place(picLegendBox, out.legend);
    place(txtStatsBox[0], out.stats0);
    place(txtStatsBox[1], out.stats1);
  }
  picStereoArea->FitSurface();
  picStereoArea->Surface().Scale(-1100, 1100, 1100, -1100);
  if (!out.arranged) return;
  picLegendBox->FitSurface();
  if (out.legendScaleWidth != 0)
    picLegendBox->Surface().Scale(0, 0, out.legendScaleWidth, out.legendScaleHeight);

  const int lineHeight = txtFabricBox->sizeHint().height();
  const QPoint fabric = picStereoArea->ToWidget(out.fabricLeft, kFabricTop);
  txtFabricBox->setGeometry(fabric.x(), fabric.y(), picStereoArea->WidthToWidget(out.fabricWidth),
                            lineHeight);
  const QPoint button = picStereoArea->ToWidget(kResizeButtonLeft, kResizeButtonTop);
  cmdResizeButton->setGeometry(button.x(), button.y(),
                               picStereoArea->WidthToWidget(kResizeButtonWidth),
                               cmdResizeButton->sizeHint().height());
  const QPoint number = picStereoArea->ToWidget(out.numBoxLeft, out.numBoxTop);
  lblNumBox->move(number);
  if (out.hideFabric) c->txtFabricBoxVisible = false;
  if (out.hideDesc) c->txtDescBoxVisible = false;
  Mirror();
}

void frmPlotForms::GrowLegend(int32_t twips) {
  const int grow = static_cast<int>(std::lround(twips / TwipsPerPixel()));
  if (grow <= 0) return;
  // The legend's scale keeps its unit: its height in units grows with it.
  QImageSurface& s = picLegendBox->Surface();
  const double unitsPerPixel = s.ScaleHeight() / std::max(1, picLegendBox->height());
  picLegendBox->resize(picLegendBox->width(), picLegendBox->height() + grow);
  s.Scale(s.ScaleLeft(), s.ScaleTop(), s.ScaleLeft() + s.ScaleWidth(),
          s.ScaleTop() + unitsPerPixel * picLegendBox->height());
  for (QPlainTextEdit* box : txtStatsBox) box->move(box->x(), picLegendBox->geometry().bottom() + 1);
}

void frmPlotForms::ReplotIntoWindowClicked() {
  main_.Run([this] {
    if (PlotFormControls* c = PlotFormOf(tag_)) c->cmdResizeButtonVisible = false;
    App().plots.gCurrentPlot = tag_;
    Arrange();
    ReplotIntoWindow();
  });
}

void frmPlotForms::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && App().plots.gCurrentPlot >= 1)
    mnuView->popup(event->globalPosition().toPoint());
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- child window

PlotSubWindow::PlotSubWindow(GeolPlotMain& main, frmPlotForms* form) : main_(main), form_(form) {
  setWidget(form);
  setAttribute(Qt::WA_DeleteOnClose);
}

void PlotSubWindow::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    QMdiSubWindow::closeEvent(event);
    return;
  }
  const int32_t plot = form_->Tag();
  bool cancel = false;
  main_.Run([&] { cancel = QueryUnloadPlotForm(plot); });
  if (cancel) {
    event->ignore();
    return;
  }
  unloaded_ = true;
  main_.Run([&] {
    SetPlotPicture(plot, nullptr);
    SetLegendPicture(plot, nullptr);
    UnloadPlotForm(plot);
  });
  QMdiSubWindow::closeEvent(event);
}

void PlotSubWindow::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  // A window not yet shown gets its first size once it shows.
  if (isVisible()) Resized();
}

void PlotSubWindow::Resized() {
  if (unloaded_ || sizing_ || !PlotFormOf(form_->Tag())) return;
  const double tpp = main_.TwipsPerPixel();
  const bool normal = !isMinimized() && !isMaximized();
  std::optional<WindowSize> size;
  main_.Run([&] {
    size = PlotFormResized(form_->Tag(), {width() * tpp, height() * tpp}, normal,
                           main_.width() * tpp);
  });
  if (size) {
    sizing_ = true;
    resize(static_cast<int>(std::lround(size->width / tpp)),
           static_cast<int>(std::lround(size->height / tpp)));
    sizing_ = false;
  }
}

// ---------------------------------------------------------------- the plot store's window

PlotFormWindow::~PlotFormWindow() {
  if (sub_) delete sub_.data();
}

void PlotFormWindow::load(int32_t plot) {
  plot_ = plot;
  auto* form = new frmPlotForms(main_, plot);
  auto* sub = new PlotSubWindow(main_, form);
  sub_ = sub;
  SetPlotPicture(plot, &form->picStereoArea->Surface());
  SetLegendPicture(plot, &form->picLegendBox->Surface());
  LoadPlotForm(plot);
  form->Mirror();
  main_.Area()->addSubWindow(sub);
  if (plot == 1) sub->move(sub->x(), static_cast<int>(std::lround(50 / main_.TwipsPerPixel())));
  sub->show();
  if (App().plots.gPlotData(plot).FirstResize != kFalse16) sub->Resized();
}

bool PlotFormWindow::isLoaded() const { return sub_ && !sub_->Unloaded(); }

void PlotFormWindow::setPictureColours(int32_t background, int32_t foreground) {
  if (!sub_) return;
  QImageSurface& s = sub_->Form()->picStereoArea->Surface();
  s.SetBackColor(kPictureGrey);
  s.SetFillColor(static_cast<Rgb>(background));
  s.SetForeColor(static_cast<Rgb>(foreground));
}

void PlotFormWindow::setSaveAllEnabled(bool enabled) {
  if (PlotFormControls* c = PlotFormOf(plot_)) c->mnuFileSave[2].enabled = enabled;
  if (sub_) sub_->Form()->Mirror();
}

void PlotFormWindow::setRecentFiles(const std::vector<std::string>& paths) {
  if (PlotFormControls* c = PlotFormOf(plot_)) c->mnuFilePrevious = RecentFileItems(paths);
  if (sub_) sub_->Form()->Mirror();
}

void PlotFormWindow::arrange() {
  if (sub_) sub_->Form()->Arrange();
}

void PlotFormWindow::drawFrame() {
  if (!sub_) return;
  DrawPlotFrame();
  sub_->Form()->picStereoArea->update();
}

bool PlotFormWindow::close() {
  if (!sub_ || sub_->Unloaded()) return true;
  return sub_->close();
}

}  // namespace tv
