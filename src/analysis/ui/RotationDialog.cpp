/*
 * Builds the rotation dialog's controls once, in the constructor, and copies the model's state
 * into them in Refresh. A click or an edit goes to the model first; clicks on an option or the
 * check box then call Refresh, so the controls show what the model decided and not what Qt
 * toggled. refreshing_ is shared by Refresh and the input handlers, so that filling the controls
 * is not taken for user input. Activation, focus and close events are passed on too. The
 * constructor attaches the window to the model and to the table of tool dialogs as its last steps,
 * and the destructor takes it out of both.
 */
#include "analysis/ui/RotationDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "AppState.h"
#include "platform/qt/ScreenPlace.h"
#include "platform/qt/Text1252.h"

namespace tv {

namespace {

// Indexed("optRotate", 3) gives the object name "optRotate_3".
QString Indexed(const char* name, int index) { return QString("%1_%2").arg(name).arg(index); }

// Options are numbered from 1, so entry 0 only fills the place and an option's number indexes its
// caption directly.
const char* const kOptionCaptions[kRotationOptions + 1] = {"",
                                                           "Unfold about Appended fold axis",
                                                           "Unfold about selected fold axis",
                                                           "Rotate about a given rot'n axis",
                                                           " Rotate a given plane to vertical",
                                                           "Rotate a given line to vertical"};

// Core texts break lines with CR LF; a label wants LF alone.
QString LabelText(const std::string& text) {
  QString s = FromCore(text);
  s.replace("\r\n", "\n");
  return s;
}

}  // namespace

frmRotationMenu::frmRotationMenu(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  // This call has to come before the pointer is copied: model_ is used below without a null check,
  // so the application state must hold the model by then. model_ shares ownership, which keeps the
  // model alive as long as the window.
  RotationDialog();
  model_ = App().analysis.rotationDialog;
  setObjectName("frmRotationMenu");
  // Showing the window does not make it the active one, so the user's keyboard focus stays where
  // it was.
  setAttribute(Qt::WA_ShowWithoutActivating);

  auto* layout = new QVBoxLayout(this);
  // The window takes the size its shown panels and help text need.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  fraOptions = new QGroupBox("Rotation Options", this);
  fraOptions->setObjectName(Indexed("fraAngleHead", 4));
  auto* options = new QVBoxLayout(fraOptions);
  for (int n = 1; n <= kRotationOptions; ++n) {
    auto* option = new QRadioButton(kOptionCaptions[n], fraOptions);
    option->setObjectName(Indexed("optRotate", n));
    // The dialog decides which option stands selected.
    option->setAutoExclusive(false);
    // With auto-exclusion off, a click on the selected option would switch it off in Qt; the
    // Refresh afterwards puts back the model's choice. The clicked signal is not sent by
    // setChecked, so Refresh cannot start this handler again.
    connect(option, &QRadioButton::clicked, this, [this, n] {
      if (!refreshing_) model_->ClickOption(n);
      Refresh();
    });
    optRotate[static_cast<std::size_t>(n)] = option;
    options->addWidget(option);
  }
  chkUnfoldOption = new QCheckBox("Force lines to lie within beds ", fraOptions);
  chkUnfoldOption->setObjectName("chkUnfoldOption");
  chkUnfoldOption->setToolTip(
      "Indicate if lines lie exactly within the unfolded beds (avoids rounding errors)");
  connect(chkUnfoldOption, &QCheckBox::clicked, this, [this](bool on) {
    if (!refreshing_) model_->SetUnfoldChecked(on);
    Refresh();
  });
  options->addWidget(chkUnfoldOption);
  layout->addWidget(fraOptions);

  // The labels start as children of the window; adding them to a panel's layout below moves them
  // into that panel, so they hide and show with it.
  for (int i = 0; i < kRotationLabels; ++i) {
    lblRotMenu[static_cast<std::size_t>(i)] = new QLabel(this);
    lblRotMenu[static_cast<std::size_t>(i)]->setObjectName(Indexed("lblRotMenu", i));
    lblRotMenu[static_cast<std::size_t>(i)]->setTextFormat(Qt::PlainText);
  }
  for (int p = 0; p < kRotationPanels; ++p) {
    auto* panel = new QGroupBox(this);
    panel->setObjectName(Indexed("fraAngleBoxes", p));
    fraAngleBoxes[static_cast<std::size_t>(p)] = panel;
    layout->addWidget(panel);
  }
  auto* axis = new QGridLayout(fraAngleBoxes[0]);
  axis->addWidget(lblRotMenu[0], 0, 0);
  axis->addWidget(MakeBox(1, fraAngleBoxes[0]), 1, 0);
  axis->addWidget(lblRotMenu[1], 0, 1);
  axis->addWidget(MakeBox(2, fraAngleBoxes[0]), 1, 1);
  // Box numbers do not follow the panels: panel 1 holds box 4, while box 3 stands in panel 2
  // beside the sense box. They are the numbers the model knows the boxes by, so a running count
  // would send text to the wrong box.
  auto* angle = new QHBoxLayout(fraAngleBoxes[1]);
  angle->addWidget(MakeBox(4, fraAngleBoxes[1]));
  angle->addWidget(lblRotMenu[2]);
  auto* pitch = new QGridLayout(fraAngleBoxes[2]);
  pitch->addWidget(lblRotMenu[3], 0, 0);
  pitch->addWidget(MakeBox(3, fraAngleBoxes[2]), 1, 0);
  pitch->addWidget(lblRotMenu[4], 0, 1);
  pitch->addWidget(MakeBox(kSenseBox, fraAngleBoxes[2]), 1, 1);

  lblRotInfo = new QLabel(this);
  lblRotInfo->setObjectName("lblRotInfo");
  lblRotInfo->setTextFormat(Qt::PlainText);
  lblRotInfo->setWordWrap(true);
  // With the width fixed, longer help text wraps and makes the window taller, not wider.
  lblRotInfo->setFixedWidth(260);
  layout->addWidget(lblRotInfo);

  auto* buttons = new QHBoxLayout;
  cmdRotGo[1] = new QPushButton("Rotate Plot", this);
  cmdRotGo[1]->setObjectName(Indexed("cmdRotGo", 1));
  cmdRotGo[1]->setToolTip("Process selection");
  // No Refresh here, unlike the option clicks: a push button keeps no state that would have to be
  // put back.
  connect(cmdRotGo[1], &QPushButton::clicked, this, [this] { model_->ClickRotatePlot(); });
  cmdRotGo[0] = new QPushButton("Cancel", this);
  cmdRotGo[0]->setObjectName(Indexed("cmdRotGo", 0));
  cmdRotGo[0]->setToolTip("Exit rotation dialog");
  connect(cmdRotGo[0], &QPushButton::clicked, this, [this] { model_->ClickCancel(); });
  buttons->addWidget(cmdRotGo[1]);
  buttons->addWidget(cmdRotGo[0]);
  layout->addLayout(buttons);

  // Attached after the controls are made, because Refresh uses their pointers without a null
  // check.
  model_->AttachView(this);
  App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rotation)] = this;
  adjustSize();
}

frmRotationMenu::~frmRotationMenu() {
  ToolDialogWindow*& slot =
      App().shell.toolDialogWindows[static_cast<std::size_t>(ToolDialog::Rotation)];
  // The slot is cleared only while it still points here, so another window's entry survives. The
  // model is shared and can outlive this window, so it is given a null view.
  if (slot == this) slot = nullptr;
  if (model_) model_->AttachView(nullptr);
}

// Takes kSenseBox or a number from 1 to 4; a greater number would index past the five slots of
// txtRotAngle. The event filter set here is what brings the box's focus changes to eventFilter.
QLineEdit* frmRotationMenu::MakeBox(int box, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setMaximumWidth(72);
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textEdited, this, [this, box](const QString& text) {
    if (!refreshing_) model_->SetBoxText(box, ToCore(text));
  });
  if (box == kSenseBox) {
    edit->setObjectName("txtRotAngleSense");
    txtRotAngleSense = edit;
  } else {
    edit->setObjectName(Indexed("txtRotAngle", box));
    txtRotAngle[static_cast<std::size_t>(box)] = edit;
  }
  return edit;
}

// Returns 0 for an object that is none of the boxes, which eventFilter uses as "no box"; kSenseBox
// must therefore differ from 0.
int frmRotationMenu::BoxOf(QObject* watched) const {
  if (watched == txtRotAngleSense) return kSenseBox;
  for (int box = 1; box <= 4; ++box)
    if (watched == txtRotAngle[static_cast<std::size_t>(box)]) return box;
  return 0;
}

// ---------------------------------------------------------------- showing the model

void frmRotationMenu::Refresh() {
  // Holds back the input handlers until the last line clears it. An early return added in between
  // would leave it set, and later edits would be dropped.
  refreshing_ = true;
  setWindowTitle(FromCoreWithNames(model_->Caption()));
  for (int n = 1; n <= kRotationOptions; ++n) {
    const RotationOptionState& state = model_->optRotate(n);
    QRadioButton* option = optRotate[static_cast<std::size_t>(n)];
    option->setChecked(state.value);
    option->setEnabled(state.enabled);
  }
  chkUnfoldOption->setChecked(model_->chkUnfoldOption().value);
  chkUnfoldOption->setEnabled(model_->chkUnfoldOption().enabled);
  for (int p = 0; p < kRotationPanels; ++p) {
    QGroupBox* panel = fraAngleBoxes[static_cast<std::size_t>(p)];
    panel->setTitle(FromCore(model_->fraAngleHead(p)));
    panel->setVisible(model_->PanelVisible(p));
  }
  for (int i = 0; i < kRotationLabels; ++i)
    lblRotMenu[static_cast<std::size_t>(i)]->setText(FromCore(model_->lblRotMenu(i)));
  for (int box = 1; box <= 4; ++box) {
    const QString text = FromCore(model_->txtRotAngle(box));
    QLineEdit* edit = txtRotAngle[static_cast<std::size_t>(box)];
    // setText moves the cursor to the end, so an unchanged text is left alone. Typing 4 between
    // the 1 and 5 of "15" gives "145"; if the model holds the same text, the cursor stays behind
    // the 4.
    if (edit->text() != text) edit->setText(text);
  }
  const QString sense = FromCore(model_->txtRotAngleSense());
  if (txtRotAngleSense->text() != sense) txtRotAngleSense->setText(sense);
  lblRotInfo->setText(LabelText(model_->lblRotInfo()));
  // Sized at once to what now shows, not when the event loop gets to it.
  if (QLayout* l = layout()) l->activate();
  refreshing_ = false;
}

// ---------------------------------------------------------------- window

RotationDialogView::Geometry frmRotationMenu::ScreenGeometry() {
  Geometry g;
  if (const QScreen* screen = QApplication::primaryScreen()) {
    g.screenWidth = screen->geometry().width();
    g.screenHeight = screen->geometry().height();
  }
  // The screen width stands in when no main window is visible. On a screen 1920 wide, a visible
  // main window with a frame of 1200 gives 1200; without one the result is 1920.
  g.mainWindowWidth = g.screenWidth;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
      g.mainWindowWidth = w->frameGeometry().width();
      break;
    }
  }
  return g;
}

void frmRotationMenu::PlaceTopMost(int left, int top) {
  MoveOnScreen(this, QPoint(left, top));
  // A hidden window is moved but not raised; OpenWindow raises it when it comes up.
  if (isVisible()) raise();
}

bool frmRotationMenu::IsMinimised() const { return isMinimized(); }

void frmRotationMenu::OpenWindow() {
  // show() alone would leave a minimised window minimised. Clearing just that bit keeps the other
  // window states.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
}

void frmRotationMenu::HideWindow() { hide(); }

void frmRotationMenu::ShowModeless() { show(); }

void frmRotationMenu::Minimise() { showMinimized(); }

// close() leads to closeEvent, where the model is told, so this call and the close box take the
// same path.
void frmRotationMenu::Unload() { close(); }

void frmRotationMenu::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Activation changes count only while the model is loaded. On losing activation the model is
  // given the window's position, frame included.
  if (event->type() != QEvent::ActivationChange || !model_->IsLoaded()) return;
  if (isActiveWindow())
    model_->Activate();
  else
    model_->Deactivate(x(), y());
}

void frmRotationMenu::closeEvent(QCloseEvent* event) {
  // The model is told while the window still stands; accepting the event then hides it. No
  // delete-on-close attribute is set here, so closing does not destroy the object.
  model_->Unload();
  event->accept();
}

bool frmRotationMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // The model hears of both gaining and losing the focus, told apart by the flag. The event then
    // goes on to the edit, which needs it to show or drop its cursor.
    if (const int box = BoxOf(watched)) model_->FocusBox(box, event->type() == QEvent::FocusIn);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tv
