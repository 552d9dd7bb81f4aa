/*
 * Lays out a frame of text boxes and a check box for each small circle, with pickers for line
 * style, width and colour below. Clicks on boxes, pictures and swatches go to the model without
 * changing the window themselves; texts, colours and marks follow when Refresh copies the model's
 * state back. The style preview is a surface lent out through Preview(), and Refresh turns what
 * has been drawn on it into a picture. refreshing_ keeps values set by Refresh from returning to
 * the model as input. The window is attached to the model once its controls exist and detached in
 * the destructor.
 */
#include "analysis/ui/SmallCircleDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include "AppState.h"
#include "analysis/SmallCircles.h"
#include "platform/qt/ScreenPlace.h"
#include "platform/qt/Text1252.h"
#include "stereonet/DrawTarget.h"

namespace tv {

namespace {

// Room around a picture for its selection frame.
constexpr int kFrameMargin = 3;
constexpr int kSwatchPixels = 16;
constexpr int kStyleWidth = 56;
constexpr int kStyleHeight = 14;
constexpr int kPreviewPixels = 64;

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QString Indexed(const char* name, int index) { return QString("%1_%2").arg(name).arg(index); }

// A short line in line style `style`, as the plot draws it at width 1.
QImage LineStyleImage(int style) {
  QImageSurface s(kStyleWidth, kStyleHeight);
  // With the scale set to the picture's pixel size, the line runs from 3 to 53 across the width of
  // 56, at half of the height 14, which is 7.
  s.Scale(0, 0, kStyleWidth, kStyleHeight);
  s.SetBackColor(kWhite);
  s.Cls();
  s.SetDrawStyle(style);
  s.Line(3, kStyleHeight / 2.0, kStyleWidth - 3, kStyleHeight / 2.0, kBlack);
  return s.Image();
}

QImage SwatchImage(int index) {
  QImage image(kSwatchPixels, kSwatchPixels, QImage::Format_RGB32);
  // A palette index without a colour shows as black.
  image.fill(ToQColor(PaletteRgb(index).value_or(kBlack)));
  return image;
}

}  // namespace

// ---------------------------------------------------------------- picture box

CirclePictureBox::CirclePictureBox(int width, int height, QWidget* parent) : QWidget(parent) {
  // The margin is added on both sides: a swatch picture of 16 pixels gives a widget of 16 + 2 * 3
  // = 22.
  setFixedSize(width + 2 * kFrameMargin, height + 2 * kFrameMargin);
}

void CirclePictureBox::SetPicture(QImage image) {
  image_ = std::move(image);
  update();
}

void CirclePictureBox::SetMarked(bool marked) {
  // Refresh sets the mark of every style and swatch picture each time, so an unchanged mark
  // returns early and saves a repaint.
  if (marked_ == marked) return;
  marked_ = marked;
  update();
}

void CirclePictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!image_.isNull()) p.drawImage(kFrameMargin, kFrameMargin, image_);
  if (marked_) {
    p.setPen(QPen(Qt::black, 2));
    // A pen 2 wide covers one pixel on either side of its line, so the rectangle is drawn one
    // pixel in. In a 22 pixel swatch the frame takes the outer 2 pixels, and the picture starts at
    // 3, clear of it.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

void CirclePictureBox::mousePressEvent(QMouseEvent* event) {
  // The handler may be unset, as it is for the style preview; calling an empty std::function would
  // throw.
  if (event->button() == Qt::LeftButton && clicked) clicked();
}

// ---------------------------------------------------------------- window

frmSmallCircle::frmSmallCircle(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      preview_(kPreviewPixels, kPreviewPixels) {
  // Must come before the pointer is copied, since the constructor and the event handlers use
  // model_ without a null check.
  SmallCircleDialog();
  model_ = App().analysis.smallCircleDialog;
  setObjectName("frmSmallCircle");
  setAttribute(Qt::WA_ShowWithoutActivating);

  auto* layout = new QVBoxLayout(this);
  auto* sets = new QGridLayout;
  // Two frames to a row: circle 3 gives row (3 - 1) / 2 = 1 and column (3 - 1) % 2 = 0.
  for (int k = 1; k <= kSmallCircleSets; ++k)
    sets->addWidget(BuildSetFrame(k), (k - 1) / 2, (k - 1) % 2);
  layout->addLayout(sets);
  auto* choosers = new QHBoxLayout;
  choosers->addWidget(BuildStyleFrame());
  choosers->addWidget(BuildColourFrame(), 1);
  layout->addLayout(choosers);

  // Comes after the frames are built, because Refresh reaches into the boxes, slider and pictures
  // without a null check.
  model_->AttachView(this);
  App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::SmallCircle)] = this;
  adjustSize();
}

frmSmallCircle::~frmSmallCircle() {
  ToolDialogWindow*& slot =
      App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::SmallCircle)];
  // Another window may have taken the slot, so it is cleared only if it still points here. The
  // model can live on, and a null view keeps it from calling a destroyed window.
  if (slot == this) slot = nullptr;
  if (model_) model_->AttachView(nullptr);
}

// Sets are numbered from 1, but the frame array starts at 0: set 2 is fraAngleBoxes[1] and
// chkSmallCircle[2]. The three boxes of a set have consecutive numbers, counted on from
// FirstBoxOfSet.
QGroupBox* frmSmallCircle::BuildSetFrame(int set) {
  auto* frame = new QGroupBox(QString("Small Circle %1").arg(set), this);
  frame->setObjectName(Indexed("fraAngleBoxes", set - 1));
  fraAngleBoxes[static_cast<std::size_t>(set - 1)] = frame;
  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel("centre", frame), 0, 0, 1, 2, Qt::AlignHCenter);
  grid->addWidget(new QLabel("angle", frame), 0, 2, Qt::AlignHCenter);
  static const char* kUnder[] = {"Plunge", "Dir'n", "(degrees)"};
  for (int i = 0; i < 3; ++i) {
    const int box = FirstBoxOfSet(set) + i;
    auto* edit = new QLineEdit(frame);
    edit->setObjectName(Indexed("txtSmallCircle", box));
    edit->setMaximumWidth(64);
    edit->installEventFilter(this);
    // textEdited is sent for typing and not for setText, so texts written by ShowBox do not come
    // back to the model.
    connect(edit, &QLineEdit::textEdited, this, [this, box](const QString& text) {
      if (!refreshing_) model_->SetBoxText(box, ToCore(text));
    });
    txtSmallCircle[static_cast<std::size_t>(box)] = edit;
    grid->addWidget(edit, 1, i);
    grid->addWidget(new QLabel(kUnder[i], frame), 2, i, Qt::AlignHCenter);
  }
  auto* show = new QCheckBox("Show circle", frame);
  show->setObjectName(Indexed("chkSmallCircle", set));
  show->setToolTip(set == 1 ? "Show/hide small circle" : "Hide/show small circle");
  // Only the circle's number is passed, not the new tick, which Qt has already flipped by now.
  connect(show, &QCheckBox::clicked, this, [this, set] {
    if (!refreshing_) model_->ClickShowCircle(set);
    Refresh();  // the dialog decides what the switch shows
  });
  chkSmallCircle[static_cast<std::size_t>(set)] = show;
  grid->addWidget(show, 3, 0, 1, 3);
  return frame;
}

QGroupBox* frmSmallCircle::BuildStyleFrame() {
  fraSymbols = new QGroupBox("Line Style", this);
  fraSymbols->setObjectName("fraSymbols");
  fraSymbols->setToolTip("Set current small circle line style");
  auto* grid = new QGridLayout(fraSymbols);
  for (int style = 0; style < kLineStylePictures; ++style) {
    auto* picture = new CirclePictureBox(kStyleWidth, kStyleHeight, fraSymbols);
    picture->setObjectName(Indexed("picLineStyle", style));
    picture->SetPicture(LineStyleImage(style));
    if (style > 0) picture->setToolTip("Set line style (only valid for thinnest width)");
    picture->clicked = [this, style] { model_->ClickLineStyle(style); };
    picLineStyle[static_cast<std::size_t>(style)] = picture;
    grid->addWidget(picture, style, 0);
  }
  // The preview has its own index and no click handler. Any slot between the last style and
  // kStylePreview stays null, so loops over the styles must stop at kLineStylePictures.
  auto* preview = new CirclePictureBox(kPreviewPixels, kPreviewPixels, fraSymbols);
  preview->setObjectName(Indexed("picLineStyle", kStylePreview));
  preview->setToolTip("Current lne style");
  picLineStyle[kStylePreview] = preview;
  grid->addWidget(preview, 0, 1, kLineStylePictures, 1, Qt::AlignCenter);

  lbllineStle = new QLabel("Line Style", fraSymbols);
  lbllineStle->setObjectName("lbllineStle");
  grid->addWidget(lbllineStle, kLineStylePictures, 1, Qt::AlignHCenter);
  grid->addWidget(new QLabel("Width", fraSymbols), kLineStylePictures + 1, 0);
  sldLineWidth = new QSlider(Qt::Horizontal, fraSymbols);
  sldLineWidth->setObjectName("sldLineWidth");
  sldLineWidth->setRange(kWidthSliderMin, kWidthSliderMax);
  sldLineWidth->setPageStep(2);
  sldLineWidth->setSingleStep(1);
  // Set after the range, which would otherwise clamp it, and before the connection, so that the
  // starting position is not reported to the model as a move by the user.
  sldLineWidth->setValue(kWidthSliderMax);
  sldLineWidth->setToolTip("Set current line width");
  // valueChanged is also sent when setValue changes the position. Without the refreshing_ test,
  // the setValue in Refresh would reach the model as a user's move.
  connect(sldLineWidth, &QSlider::valueChanged, this, [this](int position) {
    if (!refreshing_) model_->MoveWidthSlider(position);
  });
  grid->addWidget(sldLineWidth, kLineStylePictures + 1, 1);
  return fraSymbols;
}

QGroupBox* frmSmallCircle::BuildColourFrame() {
  fraColours = new QGroupBox(this);
  fraColours->setObjectName("fraColours");
  fraColours->setToolTip("Set current small circle line colour");
  auto* grid = new QGridLayout(fraColours);
  grid->setSpacing(0);
  for (int i = 1; i <= kSmallCircleSwatches; ++i) {
    auto* swatch = new CirclePictureBox(kSwatchPixels, kSwatchPixels, fraColours);
    swatch->setObjectName(Indexed("picColour", i));
    swatch->clicked = [this, i] { model_->ClickColour(i); };
    picColour[static_cast<std::size_t>(i)] = swatch;
    // Six swatches to a row: swatch 7 starts row 1 at column 0, and swatch 24 ends row 3 at column
    // 5.
    grid->addWidget(swatch, (i - 1) / 6, (i - 1) % 6);
  }
  return fraColours;
}

// ---------------------------------------------------------------- showing the model

void frmSmallCircle::Refresh() {
  // Stays set until the last line; a return in between would leave the boxes, check boxes and
  // slider deaf to the user.
  refreshing_ = true;
  setWindowTitle(FromCoreWithNames(model_->Caption()));
  for (int box = 1; box <= kSmallCircleBoxes; ++box) ShowBox(box);
  for (int k = 1; k <= kSmallCircleSets; ++k) {
    const ShowCircleState& state = model_->chkSmallCircle(k);
    QCheckBox* show = chkSmallCircle[static_cast<std::size_t>(k)];
    show->setChecked(state.value);
    show->setEnabled(state.enabled);
  }
  sldLineWidth->setValue(model_->SliderPosition());
  // An empty optional equals no number, so without a marked style, or likewise a marked swatch,
  // the comparisons below clear every mark.
  const std::optional<int> style = model_->MarkedStyle();
  for (int i = 0; i < kLineStylePictures; ++i)
    picLineStyle[static_cast<std::size_t>(i)]->SetMarked(style == i);
  const std::optional<int> swatch = model_->MarkedSwatch();
  for (int i = 1; i <= kSmallCircleSwatches; ++i) {
    CirclePictureBox* box = picColour[static_cast<std::size_t>(i)];
    // Swatches get their pictures here and not in BuildColourFrame, so a changed palette shows at
    // the next Refresh.
    box->SetPicture(SwatchImage(i));
    box->SetMarked(swatch == i);
  }
  // Drawing on the preview surface has to come before Refresh; anything drawn later waits for the
  // next one.
  picLineStyle[kStylePreview]->SetPicture(preview_.Image());
  refreshing_ = false;
}

void frmSmallCircle::ShowBox(int box) {
  const CircleBoxState& state = model_->txtSmallCircle(box);
  QLineEdit* edit = txtSmallCircle[static_cast<std::size_t>(box)];
  const QString text = FromCore(state.text);
  // Writing the same text again would throw the cursor to the end while the user types.
  if (edit->text() != text) edit->setText(text);
  // Starts from the application's palette, not the edit's own, so a colour the model no longer
  // gives falls back to the default instead of staying from the last call.
  QPalette palette = QApplication::palette(edit);
  if (state.fore) palette.setColor(QPalette::Text, ToQColor(*state.fore));
  if (state.back) palette.setColor(QPalette::Base, ToQColor(*state.back));
  edit->setPalette(palette);
}

// ---------------------------------------------------------------- window

void frmSmallCircle::PlaceWindow() {
  const QScreen* screen = QApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  // Two thirds across and a quarter down: a 1920 by 1080 screen at the origin gives 1280, 270.
  // Multiplying before dividing matters, as 2 / 3 in whole numbers is 0. Without a screen the
  // window stays where it is.
  MoveOnScreen(this, QPoint(area.left() + area.width() * 2 / 3, area.top() + area.height() / 4));
}

void frmSmallCircle::OpenWindow() {
  // A minimised window would stay minimised through show() alone, so that state is removed first.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
}

void frmSmallCircle::HideWindow() { hide(); }

void frmSmallCircle::ShowModeless() { show(); }

void frmSmallCircle::Minimise() { showMinimized(); }

// Goes through closeEvent, so the model is unloaded just as with the close box.
void frmSmallCircle::Unload() { close(); }

void frmSmallCircle::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only gaining activation is passed on, and only while the model is loaded; losing it needs no
  // call here.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && model_->IsLoaded())
    model_->Activate();
}

void frmSmallCircle::closeEvent(QCloseEvent* event) {
  // The model is unloaded before the accepted event hides the window.
  model_->Unload();
  event->accept();
}

bool frmSmallCircle::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends a press before the double click, so a double click reaches the model as ClickBox
  // first and DoubleClickBox second.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    for (int box = 1; box <= kSmallCircleBoxes; ++box) {
      if (watched != txtSmallCircle[static_cast<std::size_t>(box)]) continue;
      // The cast holds because both event types let through above are mouse events. Other buttons
      // leave the model alone, so a right click still just opens the edit's menu.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      if (event->type() == QEvent::MouseButtonPress)
        model_->ClickBox(box);
      else
        model_->DoubleClickBox(box);
      break;
    }
  }
  // The click goes on to the edit after the model has seen it, so the cursor is still placed where
  // the user clicked.
  return QWidget::eventFilter(watched, event);
}

}  // namespace tv
