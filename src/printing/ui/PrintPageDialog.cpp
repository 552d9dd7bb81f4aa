/*
 * Shows the page set-up window with its preview, and turns clicks, drags, slider moves and typing
 * into calls on the shared PrintPageModel. Refresh copies the model's state into the controls, and
 * refreshing_ stops the signals this sets off from going back as user input. PagePreview converts
 * between widget pixels and page twips, so the model is given page positions. The window attaches
 * itself to the model once its controls exist and detaches when it is destroyed.
 */
#include "printing/ui/PrintPageDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "platform/qt/Text1252.h"

namespace tv {

namespace {

constexpr int kImagePixels = 32;

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QString Indexed(const char* name, int index) { return QString("%1_%2").arg(name).arg(index); }

// The pictures a circle shows at its top left: a net with a few poles, and a
// rose of petals.
QImage StereonetImage() {
  QImage image(kImagePixels, kImagePixels, QImage::Format_RGB32);
  image.fill(ToQColor(kCircleGrey));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::white);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawEllipse(QPointF(16, 16), 14, 14);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(13, 16), QPointF(19, 16));
  p.drawLine(QPointF(16, 13), QPointF(16, 19));
  p.setBrush(QColor(200, 0, 0));
  p.setPen(Qt::NoPen);
  for (const QPointF& d :
       {QPointF(9, 10), QPointF(22, 12), QPointF(12, 22), QPointF(21, 21), QPointF(24, 17)})
    p.drawEllipse(d, 1.8, 1.8);
  return image;
}

QImage RoseImage() {
  QImage image(kImagePixels, kImagePixels, QImage::Format_RGB32);
  image.fill(ToQColor(kCircleGrey));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.drawEllipse(QPointF(16, 16), 14, 14);
  p.setBrush(QColor(0, 0, 160));
  const double lengths[] = {12, 6, 9, 4, 11, 7, 5, 8};
  for (int k = 0; k < 8; ++k) {
    QPainterPath petal;
    // Each petal is 20 degrees wide and centred on a multiple of 45. For k = 2 it runs from 80 to
    // 100 and, as Qt counts angles anticlockwise from three o'clock, points straight up with a
    // length of 9.
    const double a = k * 45.0 - 10;
    petal.moveTo(16, 16);
    petal.arcTo(QRectF(16 - lengths[k], 16 - lengths[k], 2 * lengths[k], 2 * lengths[k]), a, 20);
    petal.closeSubpath();
    p.drawPath(petal);
  }
  return image;
}

}  // namespace

// ---------------------------------------------------------------- the preview

PagePreview::PagePreview(PrintPageModel& model, QWidget* parent)
    : QWidget(parent), model_(model), stereonetImage_(StereonetImage()), roseImage_(RoseImage()) {
  setObjectName("picPage");
  setMouseTracking(false);
  FitToModel();
}

void PagePreview::FitToModel() {
  // Twips per screen pixel: at 96 dots an inch this is 1440 / 96 = 15, so a preview 3000 twips
  // wide becomes 200 pixels. The lower bounds of 1 keep the divisor and the widget's sides above
  // zero.
  const double tpp = 1440.0 / std::max(1, logicalDpiX());
  setFixedSize(std::max(1, static_cast<int>(std::lround(model_.PreviewWidth() / tpp))),
               std::max(1, static_cast<int>(std::lround(model_.PreviewHeight() / tpp))));
}

double PagePreview::PixelsPerTwip() const {
  return model_.PageWidth() > 0 ? width() / model_.PageWidth() : 0;
}

// Each axis has its own factor, since FitToModel rounds width and height to whole pixels
// separately. A page side of zero or less maps to 0 instead of dividing by it.
QPointF PagePreview::ToWidget(double x, double y) const {
  const double sx = model_.PageWidth() > 0 ? width() / model_.PageWidth() : 0;
  const double sy = model_.PageHeight() > 0 ? height() / model_.PageHeight() : 0;
  return {x * sx, y * sy};
}

QPointF PagePreview::ToPage(QPointF p) const {
  const double sx = width() > 0 ? model_.PageWidth() / width() : 0;
  const double sy = height() > 0 ? model_.PageHeight() / height() : 0;
  return {p.x() * sx, p.y() * sy};
}

int PagePreview::CircleAt(QPointF p) const {
  // The circle's whole box counts, corners included. Its right and bottom edges do not, so boxes
  // that share an edge never both claim a point.
  const QPointF at = ToPage(p);
  // Later circles lie on top of earlier ones.
  for (int i = kPlotCircleCount - 1; i >= 0; --i) {
    const PlotCircle& c = model_.picPlotCircle(i);
    if (!c.visible) continue;
    if (at.x() >= c.box.left && at.x() < c.box.left + c.box.width && at.y() >= c.box.top &&
        at.y() < c.box.top + c.box.height)
      return i;
  }
  return -1;
}

void PagePreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  auto toRect = [this](const PageRect& r) {
    const QPointF a = ToWidget(r.left, r.top);
    const QPointF b = ToWidget(r.left + r.width, r.top + r.height);
    return QRectF(a, b);
  };
  // Drawn from the lowest index up, so that the circle seen on top is the one CircleAt finds
  // first.
  for (int i = 0; i < kPlotCircleCount; ++i) {
    const PlotCircle& c = model_.picPlotCircle(i);
    if (!c.visible) continue;
    if (c.legendVisible) {
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(toRect(c.legend));
    }
    const QRectF box = toRect(c.box);
    p.fillRect(box, ToQColor(c.back));
    p.save();
    // The picture has a fixed size in pixels while the box follows the page's scale, so it is
    // clipped to the box. The save and restore around it end the clip before the next circle is
    // drawn.
    p.setClipRect(box);
    const QImage& image = c.picture == kRosePicture ? roseImage_ : stereonetImage_;
    p.drawImage(box.topLeft(), image);
    if (c.labelVisible) {
      const int h = fontMetrics().height();
      const QRectF label(box.left(), box.bottom() - h, box.width(), h);
      p.fillRect(label, palette().color(QPalette::Button));
      p.setPen(palette().color(QPalette::ButtonText));
      p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, FromCore(c.label));
    }
    p.restore();
  }
  // The outline of a circle being dragged, where it would land.
  const int dragged = model_.DraggedCircle();
  if (dragged >= 0 && moved_) {
    const PlotCircle& c = model_.picPlotCircle(dragged);
    const QPointF grab = ToWidget(model_.GrabX(), model_.GrabY());
    const QPointF size = ToWidget(c.box.width, c.box.height);
    QPen pen(Qt::black, 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Taking off the grab offset keeps the pointer at the same spot of the outline: a grab 10
    // pixels in from the left puts the left edge 10 pixels left of the pointer.
    p.drawRect(QRectF(dragPoint_ - grab, QSizeF(size.x(), size.y())));
  }
}

void PagePreview::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF at = event->position();
  const int i = CircleAt(at);
  if (i < 0) return;
  const PlotCircle& c = model_.picPlotCircle(i);
  const QPointF page = ToPage(at);
  pressed_ = i;
  pressPoint_ = dragPoint_ = at;
  moved_ = false;
  setFocus(Qt::MouseFocusReason);
  model_.PressCircle(i, page.x() - c.box.left, page.y() - c.box.top);
  update();
}

void PagePreview::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ < 0) return;
  dragPoint_ = event->position();
  // Once the pointer has gone far enough, moved_ stays set until the release, so bringing it back
  // to the start still counts as a drag and not as a click.
  if ((dragPoint_ - pressPoint_).manhattanLength() >= QApplication::startDragDistance())
    moved_ = true;
  update();
}

void PagePreview::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_ < 0) return;
  // The press is cleared before the model is called, so whatever those calls set off finds no
  // press under way. The copies decide below what the release meant.
  const int pressed = pressed_;
  pressed_ = -1;
  const QPointF at = event->position();
  const bool moved = moved_;
  moved_ = false;
  // Qt keeps sending the mouse to the widget where the button went down, so a release can lie
  // outside it. That ends the drag without a drop.
  if (!rect().contains(at.toPoint())) {
    model_.EndDrag();
  } else if (const int target = CircleAt(at); target >= 0) {
    const PlotCircle& c = model_.picPlotCircle(target);
    const QPointF page = ToPage(at);
    model_.DropOnCircle(target, page.x() - c.box.left, page.y() - c.box.top);
  } else {
    const QPointF page = ToPage(at);
    model_.DropOnPage(page.x(), page.y());
  }
  // A press without a drag has also gone through one of the branches above, so the model hears of
  // the click last. It is given the circle pressed, not the one under the release.
  if (!moved) model_.ClickCircle(pressed);
  update();
}

// ---------------------------------------------------------------- the dialog

frmPrintDialog::frmPrintDialog(QWidget* parent) : QDialog(parent) {
  // A button named name_index whose press goes to the dialog.
  const auto pressButton = [this](QWidget* owner, const char* name, int index, const char* caption,
                                  void (PrintPageModel::*press)()) {
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(Indexed(name, index));
    // Enter presses an auto-default button in a QDialog, so finishing a number in a text box with
    // Enter could set this one off.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, press] { ((*model_).*press)(); });
    return b;
  };
  PrintPage();
  // The dialog shares ownership, so the model lives at least as long as the window's own use of
  // it. The pointer must be set by now, after PrintPage(): the handlers, the preview and Refresh
  // use it without a check.
  model_ = App().print.printPage;
  setObjectName("frmPrintDialog");
  setWindowTitle("Print Page Setup");
  setModal(true);

  auto* layout = new QHBoxLayout(this);

  // Left: the plots and the scale.
  auto* left = new QVBoxLayout;
  auto* selection = new QGroupBox("Selection", this);
  auto* selectionLayout = new QVBoxLayout(selection);
  cboPlotName = new QComboBox(selection);
  cboPlotName->setObjectName("cboPlotName");
  cboPlotName->setMinimumContentsLength(18);
  cboPlotName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(cboPlotName, &QComboBox::activated, this, [this](int i) {
    if (!refreshing_) model_->ChoosePlotEntry(i);
  });
  selectionLayout->addWidget(cboPlotName);
  auto* selectButtons = new QHBoxLayout;
  const char* selectCaptions[] = {"Add All", "Remove"};
  void (PrintPageModel::*selectPresses[])() = {&PrintPageModel::PressAddAll,
                                               &PrintPageModel::PressRemove};
  for (int i = 0; i < 2; ++i) {
    QPushButton* b = pressButton(selection, "cmdSelect", i, selectCaptions[i], selectPresses[i]);
    cmdSelect[static_cast<std::size_t>(i)] = b;
    selectButtons->addWidget(b);
  }
  selectionLayout->addLayout(selectButtons);
  left->addWidget(selection);

  auto* scale = new QGroupBox("Scale", this);
  auto* scaleLayout = new QVBoxLayout(scale);
  cboScaleUnits = new QComboBox(scale);
  cboScaleUnits->setObjectName("cboScaleUnits");
  connect(cboScaleUnits, &QComboBox::activated, this, [this](int i) {
    if (!refreshing_) model_->ChooseUnitEntry(i);
  });
  scaleLayout->addWidget(cboScaleUnits);
  const char* optionCaptions[] = {"Fit to Page", "Manual Fit"};
  for (int i = 0; i < 2; ++i) {
    QRadioButton* o = new QRadioButton(optionCaptions[i], scale);
    o->setObjectName(Indexed("optScale", i));
    o->setAutoExclusive(false);  // the model decides
    connect(o, &QRadioButton::clicked, this, [this, i] {
      if (!refreshing_) model_->ClickScaleOption(i);
    });
    optScale[static_cast<std::size_t>(i)] = o;
    scaleLayout->addWidget(o);
  }

  auto* size = new QGroupBox("Size", scale);
  auto* sizeLayout = new QHBoxLayout(size);
  sldScale = new QSlider(Qt::Horizontal, size);
  sldScale->setObjectName("sldScale");
  // valueChanged also fires when the program sets the slider. Without the check, Refresh would
  // report the model's own value back as a move by the user.
  connect(sldScale, &QSlider::valueChanged, this, [this](int v) {
    if (!refreshing_) model_->MoveSizeSlider(v);
  });
  txtScale = new QLineEdit(size);
  txtScale->setObjectName("txtScale");
  txtScale->setMaximumWidth(60);
  // QLineEdit has no signal for gaining focus, so eventFilter watches the box and tells the model
  // when the user enters it.
  txtScale->installEventFilter(this);
  connect(txtScale, &QLineEdit::editingFinished, this, [this] {
    if (!refreshing_) model_->TypeSizeText(ToCore(txtScale->text()));
  });
  sizeLayout->addWidget(sldScale, 1);
  sizeLayout->addWidget(txtScale);
  scaleLayout->addWidget(size);

  auto* centre = new QGroupBox("Location of Centre", scale);
  auto* centreLayout = new QGridLayout(centre);
  centreLayout->addWidget(new QLabel("from top left ", centre), 0, 0, 1, 2);
  centreLayout->addWidget(new QLabel("units", centre), 0, 2);
  const char* axisCaptions[] = {"Horiz.", "Vert."};
  for (int j = 0; j < 2; ++j) {
    const auto k = static_cast<std::size_t>(j);
    centreLayout->addWidget(new QLabel(axisCaptions[j], centre), j + 1, 0);
    SldCentre[k] = new QSlider(Qt::Horizontal, centre);
    SldCentre[k]->setObjectName(Indexed("SldCentre", j));
    connect(SldCentre[k], &QSlider::valueChanged, this, [this, j](int v) {
      if (!refreshing_) model_->MoveCentreSlider(j, v);
    });
    txtCentre[k] = new QLineEdit(centre);
    txtCentre[k]->setObjectName(Indexed("txtCentre", j));
    txtCentre[k]->setMaximumWidth(60);
    txtCentre[k]->installEventFilter(this);
    connect(txtCentre[k], &QLineEdit::editingFinished, this, [this, j, k] {
      if (!refreshing_) model_->TypeCentreText(j, ToCore(txtCentre[k]->text()));
    });
    centreLayout->addWidget(SldCentre[k], j + 1, 1);
    centreLayout->addWidget(txtCentre[k], j + 1, 2);
  }
  scaleLayout->addWidget(centre);
  left->addWidget(scale);
  left->addStretch(1);
  layout->addLayout(left);

  // Centre: the page.
  auto* middle = new QVBoxLayout;
  picPage = new PagePreview(*model_, this);
  middle->addWidget(picPage, 0, Qt::AlignCenter);
  middle->addStretch(1);
  layout->addLayout(middle, 1);

  // Right: the printer and the buttons.
  auto* right = new QVBoxLayout;
  auto* destination = new QGroupBox("Destination", this);
  auto* destinationLayout = new QVBoxLayout(destination);
  for (int i = 0; i < 3; ++i) {
    QLabel* l = new QLabel(destination);
    l->setObjectName(Indexed("lblDefaultPrinter", i));
    // A QLabel otherwise guesses whether its text is rich text, and a name with markup characters
    // in it could be formatted instead of shown.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    lblDefaultPrinter[static_cast<std::size_t>(i)] = l;
    destinationLayout->addWidget(l);
  }
  cmdPrinterSetup = new QPushButton("Printer Setup...", destination);
  cmdPrinterSetup->setObjectName("cmdPrinterSetup");
  cmdPrinterSetup->setAutoDefault(false);
  connect(cmdPrinterSetup, &QPushButton::clicked, this, [this] { model_->PressPrinterSetup(); });
  destinationLayout->addWidget(cmdPrinterSetup);
  destination->setMaximumWidth(200);
  right->addWidget(destination);
  right->addStretch(1);
  void (PrintPageModel::*okPresses[])() = {&PrintPageModel::PressClose, &PrintPageModel::PressPrint,
                                           &PrintPageModel::PressStopPrinting};
  for (int i = 0; i < 3; ++i) {
    QPushButton* b = pressButton(this, "cmdOK", i, "", okPresses[i]);
    cmdOK[static_cast<std::size_t>(i)] = b;
    right->addWidget(b);
  }
  layout->addLayout(right);

  // Attached last, when the controls exist, because Refresh uses them and the model can reach it
  // from here on.
  model_->AttachView(this);
  Refresh();
}

// The model is shared and may outlive the window, so it must not be left with a pointer to this
// view.
frmPrintDialog::~frmPrintDialog() {
  if (model_) model_->AttachView(nullptr);
}

void frmPrintDialog::Refresh() {
  refreshing_ = true;
  const PrintPageModel& m = *model_;
  auto showList = [](QComboBox* box, const PageList& list) {
    // The counts are compared first, which keeps the index below inside the model's list. A list
    // whose entries are unchanged is not rebuilt.
    bool same = box->count() == static_cast<int>(list.list.size());
    for (int i = 0; same && i < box->count(); ++i)
      same = box->itemText(i) == FromCoreWithNames(list.list[static_cast<std::size_t>(i)]);
    if (!same) {
      box->clear();
      for (const std::string& entry : list.list) box->addItem(FromCoreWithNames(entry));
    }
    box->setCurrentIndex(list.index);
  };
  showList(cboPlotName, m.cboPlotName());
  showList(cboScaleUnits, m.cboScaleUnits());
  // Both buttons are set because they do not exclude one another: a click on the one already
  // checked would otherwise leave it unchecked.
  for (int i = 0; i < 2; ++i)
    optScale[static_cast<std::size_t>(i)]->setChecked(i == 0 ? m.FitToPage() : !m.FitToPage());
  auto showSlider = [](QSlider* s, const PageSlider& state) {
    // The range goes first, as setValue clamps to the range in force: with an old maximum of 100,
    // a new value of 300 under a new maximum of 500 would end at 100.
    s->setRange(state.min, state.max);
    s->setValue(state.value);
    s->setEnabled(state.enabled);
  };
  auto showBox = [](QLineEdit* box, const PageTextBox& state) {
    // A box being typed in keeps the user's text until the typing ends.
    if (!(box->hasFocus() && box->isModified()) || box->text() == FromCore(state.text)) {
      // Text being typed is also replaced when it already equals the model's. That clears the
      // modified mark, so later refreshes may write to the box again.
      box->setText(FromCore(state.text));
      box->setModified(false);
    }
    box->setEnabled(state.enabled);
  };
  showSlider(sldScale, m.sldScale());
  showBox(txtScale, m.txtScale());
  for (int j = 0; j < 2; ++j) {
    showSlider(SldCentre[static_cast<std::size_t>(j)], m.SldCentre(j));
    showBox(txtCentre[static_cast<std::size_t>(j)], m.txtCentre(j));
  }
  for (int i = 0; i < 3; ++i) {
    const PageButton& b = m.cmdOK(i);
    cmdOK[static_cast<std::size_t>(i)]->setText(FromCore(b.caption));
    cmdOK[static_cast<std::size_t>(i)]->setVisible(b.visible);
    lblDefaultPrinter[static_cast<std::size_t>(i)]->setText(
        FromCoreWithNames(m.lblDefaultPrinter(i)));
  }
  picPage->FitToModel();
  picPage->update();
  refreshing_ = false;
}

void frmPrintDialog::ExecWindow() {
  Refresh();
  // exec() returns once the dialog is closed, while show() in OpenWindow returns at once.
  exec();
}

void frmPrintDialog::OpenWindow() {
  Refresh();
  show();
}

void frmPrintDialog::HideWindow() {
  // done() also ends a running exec(). It does not pass through reject(), so hiding the window
  // from the model does not lead back to Dismiss.
  if (isVisible()) done(QDialog::Accepted);
}

void frmPrintDialog::Beep() { QApplication::beep(); }

void frmPrintDialog::closeEvent(QCloseEvent* event) {
  // The model is told only while it counts the page as shown. QDialog's own handler is not called,
  // as it would go on to reject().
  if (model_->IsShown()) model_->Dismiss();
  event->accept();
}

// Escape arrives here. While the model counts the page as shown, the closing is left to it;
// otherwise QDialog closes the window itself.
void frmPrintDialog::reject() {
  if (model_->IsShown())
    model_->Dismiss();
  else
    QDialog::reject();
}

bool frmPrintDialog::eventFilter(QObject* watched, QEvent* event) {
  // Focus can also move during a refresh, as when the box that has it is disabled. That is not the
  // user's doing and is not reported.
  if (event->type() == QEvent::FocusIn && !refreshing_) {
    if (watched == txtScale) model_->FocusSizeBox();
    for (int j = 0; j < 2; ++j)
      if (watched == txtCentre[static_cast<std::size_t>(j)]) model_->FocusCentreBox(j);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tv
