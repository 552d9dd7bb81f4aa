/*
 * A modal Qt dialog with four tabbed pages and a preview table, in which the user sets how a data
 * file is laid out and plotted. The widgets hold no decisions of their own: their signals are
 * passed to the FileFormatModel that the constructor takes from the application state, and Refresh
 * copies the model's captions, values, colours and visibility back into them. The flag refreshing_
 * is shared by both directions, so that changes Refresh makes are not sent to the model as if the
 * user had made them. The pages must be built before the dialog attaches itself to the model as
 * its view, because Refresh uses many of the controls without checking that they exist.
 */
#include "data/ui/FileFormatDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppState.h"
#include "platform/qt/QImageSurface.h"
#include "platform/qt/Text1252.h"
#include "stereonet/SymbolPreview.h"

namespace tv {

namespace {

// Both the fixed size of SymbolPictureBox and the size of the surface ShowSymbols paints on, so a
// picture drawn at (0, 0) fills its box exactly.
constexpr int kSymbolPicturePixels = 40;

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Object names follow the pattern name_index: Indexed("optPrimary", 4) gives "optPrimary_4".
QString Indexed(const char* name, int index) { return QString("%1_%2").arg(name).arg(index); }

// The pictures of the plot-type buttons: the net with a great circle, with
// lines, and with lines whose sense shows.
QIcon PlotTypeIcon(int type) {
  // The same 44 by 44 pixels as the icon size set in BuildPlotAsPage, so the picture is shown
  // unscaled.
  QPixmap pixmap(44, 44);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  // Centre 22 and radius 19 make the circle run from 3 to 41, which leaves 3 pixels clear on each
  // side.
  p.drawEllipse(QPointF(22, 22), 19, 19);
  p.setBrush(Qt::black);
  if (type == 1) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at -90 and sweeping 180 draws the right half of the ellipse, from (22, 41) through (31, 22)
    // to (22, 3), so both ends meet the net's circle.
    p.drawArc(QRectF(13, 3, 18, 38), -90 * 16, 180 * 16);
  } else {
    const QPointF dots[] = {{15, 14}, {28, 18}, {20, 29}, {31, 30}};
    for (const QPointF& d : dots) p.drawEllipse(d, 2.2, 2.2);
    if (type == 3) {
      p.setPen(QPen(QColor(160, 0, 0), 1.5));
      // The line runs 6 pixels upwards, since y grows downwards in Qt.
      for (const QPointF& d : dots) p.drawLine(d, d + QPointF(0, -6));
    }
  }
  return QIcon(pixmap);
}

}  // namespace

SymbolPictureBox::SymbolPictureBox(QWidget* parent) : QWidget(parent) {
  setFixedSize(kSymbolPicturePixels, kSymbolPicturePixels);
}

// update() only schedules a repaint; the picture appears when Qt next delivers a paint event.
void SymbolPictureBox::SetPicture(QImage image) {
  image_ = std::move(image);
  update();
}

void SymbolPictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // No image exists until the first SetPicture, and until then just the frame is drawn.
  if (!image_.isNull()) p.drawImage(0, 0, image_);
  p.setPen(palette().color(QPalette::Mid));
  // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and height, so
  // the rectangle is shrunk by one to keep the right and bottom edges inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

frmFileFormat::frmFileFormat(QWidget* parent) : QDialog(parent) {
  // Runs before model_ is read from the application state on the next line; the rest of the
  // constructor depends on that pointer.
  FileFormat();
  model_ = App().format.fileFormat;
  setObjectName("frmFileFormat");
  setWindowTitle("File structure and data conventions");
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  tabConventions = new QTabWidget(this);
  tabConventions->setObjectName("tabConventions");
  tabConventions->addTab(BuildPlotAsPage(), "Plot as:-");
  tabConventions->addTab(BuildDataFormatsPage(), "Data Formats");
  tabConventions->addTab(BuildAppendedPage(), "Appended Data");
  tabConventions->addTab(BuildConventionsPage(), "Conventions used");
  layout->addWidget(tabConventions);
  // Connected after the pages are in, because adding the first tab already changes the current
  // index. The check of refreshing_ matters for later changes, when Refresh hides tabs or selects
  // one itself.
  connect(tabConventions, &QTabWidget::currentChanged, this, [this](int page) {
    if (!refreshing_) model_->ClickTab(page);
  });

  grdDataFormat = new QTableWidget(this);
  grdDataFormat->setObjectName("grdDataFormat");
  grdDataFormat->horizontalHeader()->hide();
  grdDataFormat->verticalHeader()->hide();
  grdDataFormat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDataFormat->setSelectionMode(QAbstractItemView::NoSelection);
  grdDataFormat->setFocusPolicy(Qt::NoFocus);  // a click picks a column, the focus stays
  grdDataFormat->setWordWrap(false);
  grdDataFormat->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  grdDataFormat->setMinimumHeight(150);
  preview_ = std::make_unique<QtTableGrid>(grdDataFormat, 1, 0);
  // The row is ignored: a click anywhere in a column means that column.
  connect(grdDataFormat, &QTableWidget::cellClicked, this, [this](int, int col) {
    if (!refreshing_) model_->ClickPreview(col);
  });
  layout->addWidget(grdDataFormat, 1);

  // Attached once every control and the preview grid exist, since from here on the model knows
  // this view. The Refresh that follows gives the controls their first captions and values.
  model_->AttachView(this);
  Refresh();
  resize(640, 600);
}

frmFileFormat::~frmFileFormat() {
  // The model is reached through the application state and not created here, so it must not keep a
  // pointer to a dialog that is gone.
  if (model_) model_->AttachView(nullptr);
}

// ---------------------------------------------------------------- building

QRadioButton* frmFileFormat::MakeOption(Opt group, int index, QWidget* parent) {
  // Indexed by the numeric value of Opt, so the order here must match the order of that
  // enumeration. A new group needs its name at the same position.
  static const char* names[] = {"optPrimary", "optSecondary", "optPlaneConv", "optLineConv",
                                "optDirnConv"};
  auto* option = new QRadioButton(parent);
  option->setObjectName(Indexed(names[static_cast<int>(group)], index));
  option->setAutoExclusive(false);  // the dialog decides which options release each other
  // clicked comes from the user and not from setChecked, so it is a request to the model. Which
  // button ends up marked is taken from the model's state at the next Refresh, not from the
  // button.
  connect(option, &QRadioButton::clicked, this, [this, group, index] {
    if (!refreshing_) model_->ClickOption(group, index);
  });
  return option;
}

QCheckBox* frmFileFormat::MakeCheck(Chk group, int index, QWidget* parent) {
  // In the order of the Chk enumeration, whose value is the index.
  static const char* names[] = {"chkSecondaryData", "chkTableHeadings", "chkAppended",
                                "chkFreqIsAppended", "chkSaveSettings"};
  auto* box = new QCheckBox(parent);
  // These two groups consist of several boxes and get a numbered name, such as "chkAppended_8";
  // the others are single boxes with a plain name, such as "chkTableHeadings".
  const bool indexed = group == Chk::Appended || group == Chk::SaveSettings;
  box->setObjectName(indexed ? Indexed(names[static_cast<int>(group)], index)
                             : QString(names[static_cast<int>(group)]));
  connect(box, &QCheckBox::clicked, this, [this, group, index](bool ticked) {
    if (!refreshing_) model_->ClickCheck(group, index, ticked);
  });
  return box;
}

QComboBox* frmFileFormat::MakeCombo(Cbo group, int index, QWidget* parent) {
  // In the order of the Cbo enumeration; entry 2 must stay the delimiter's, because it is also
  // used by its number below.
  static const char* names[] = {"cboColumns", "cboAppName", "cboDelim", "cboSeparator"};
  auto* box = new QComboBox(parent);
  box->setObjectName(group == Cbo::Delim ? QString(names[2])
                                         : Indexed(names[static_cast<int>(group)], index));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);  // the dialog completes column numbers itself
  // activated is sent when the user picks an entry, even the one already current, and not when
  // Refresh calls setCurrentIndex.
  connect(box, &QComboBox::activated, this, [this, group, index](int entry) {
    if (!refreshing_) model_->ChooseComboEntry(group, index, entry);
  });
  QLineEdit* edit = box->lineEdit();
  // textEdited reports typing only. Text put in by setEditText does not raise it, so a completion
  // shown by Refresh does not come back here as new input.
  connect(edit, &QLineEdit::textEdited, this, [this, group, index, edit](const QString& typed) {
    if (refreshing_) return;
    model_->TypeComboText(group, index, ToCore(typed));
    if (group != Cbo::Columns) return;
    // Keep what was typed and select the completion, so that typing goes on.
    const QString shown = edit->text();
    // Counts the leading characters that the typed and the shown text share, ignoring case. If the
    // model left the text alone, this is the whole length and nothing gets selected.
    int keep = 0;
    while (keep < typed.size() && keep < shown.size() &&
           typed[keep].toLower() == shown[keep].toLower())
      ++keep;
    // The negative length selects backwards from the end, which leaves the cursor after the typed
    // part. With "1" typed and "12" shown, keep is 1 and the call is setSelection(2, -1): the "2"
    // is selected and the next key replaces it.
    edit->setSelection(static_cast<int>(shown.size()), keep - static_cast<int>(shown.size()));
  });
  // An editable combo box and its line edit are separate objects that can each receive focus
  // events, so the filter watches both. eventFilter turns either into the same column number.
  if (group == Cbo::Columns) {
    box->installEventFilter(this);
    edit->installEventFilter(this);
    box->setMinimumContentsLength(3);
  }
  return box;
}

QPushButton* frmFileFormat::MakeButton(int index, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(Indexed("cmdButtons", index));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in one of the edit
  // boxes would then press one of them.
  button->setAutoDefault(false);
  // The index alone tells the model which button was pressed. Cancel is 0 to 3 for the four pages
  // in tab order, and OK is 4 to 6 for the second to the fourth; the first page has no OK.
  connect(button, &QPushButton::clicked, this, [this, index] { model_->PressButton(index); });
  cmdButtons[static_cast<std::size_t>(index)] = button;
  return button;
}

QLabel* frmFileFormat::MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Captions arrive later from the model. Without this, Qt would guess the format and could read
  // one containing tags as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QWidget* frmFileFormat::BuildPlotAsPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* panDataType = new QGroupBox("Plot data as:-", page);
  panDataType->setObjectName("panDataType");
  auto* types = new QGridLayout(panDataType);
  // Entry 0 is a filler in both tables, so that the loop index 1 to 3 serves as the table
  // position, the object name's number and the DataType value alike.
  const char* tips[] = {"", "Plot as planes",
                        "Plot as Lines (or directions in which Sense is not preserved)",
                        "Plot as Polar Lines (lines or directions in which sense is preserved)"};
  const char* captions[] = {"", "&Planes", "&Lines", "P&olar Lines"};
  for (int i = 1; i <= 3; ++i) {
    auto* button = new QToolButton(panDataType);
    button->setObjectName(Indexed("cmdDataType", i));
    button->setIcon(PlotTypeIcon(i));
    button->setIconSize(QSize(44, 44));
    button->setToolTip(tips[i]);
    connect(button, &QToolButton::clicked, this,
            [this, i] { model_->PressDataType(static_cast<DataType>(i)); });
    cmdDataType[static_cast<std::size_t>(i)] = button;
    auto* label = MakeLabel(captions[i], panDataType);
    label->setObjectName(Indexed("lblDataType", i));
    // A tool button showing an icon has no caption to carry a shortcut. As the label's buddy it
    // answers to the label's marked letter, for example Alt+P for "&Planes" or Alt+O for "P&olar
    // Lines".
    label->setBuddy(button);
    label->setAlignment(Qt::AlignHCenter);
    types->addWidget(button, 0, i - 1, Qt::AlignHCenter);
    types->addWidget(label, 1, i - 1, Qt::AlignHCenter);
  }
  chkSecondaryData = MakeCheck(Chk::SecondaryData, 0, panDataType);
  types->addWidget(chkSecondaryData, 2, 0, 1, 3);
  grid->addWidget(panDataType, 0, 0, 2, 1);

  auto* primary = new QGroupBox("Primary data set", page);
  primary->setObjectName("fraData1_4");
  auto* primaryLayout = new QVBoxLayout(primary);
  // Options 4 to 6 belong to the same group and array as 1 to 3, which are on the Data Formats
  // page. Their different parents are one reason the group cannot rely on Qt's own exclusivity.
  for (int i = 4; i <= 6; ++i) {
    optPrimary[static_cast<std::size_t>(i)] = MakeOption(Opt::Primary, i, primary);
    primaryLayout->addWidget(optPrimary[static_cast<std::size_t>(i)]);
  }
  grid->addWidget(primary, 0, 1);

  auto* symbol = new QGroupBox("Symbol", page);
  symbol->setObjectName("fraData1_3");
  auto* symbolLayout = new QGridLayout(symbol);
  // The pictures go to grid columns 0 and 2, and the "up" label stands in column 3 beside the
  // second one.
  for (int k = 0; k <= 1; ++k) {
    picCurrentSymbol[static_cast<std::size_t>(k)] = new SymbolPictureBox(symbol);
    picCurrentSymbol[static_cast<std::size_t>(k)]->setObjectName(Indexed("picCurrentSymbol", k));
    symbolLayout->addWidget(picCurrentSymbol[static_cast<std::size_t>(k)], 0, 2 * k);
  }
  auto* up = MakeLabel("\"up\"", symbol);
  up->setObjectName("lblUpSymbol");
  symbolLayout->addWidget(up, 0, 3);
  symbolLayout->addWidget(MakeButton(kChangeSymbolsButton, "Change...", symbol), 1, 0, 1, 4);
  grid->addWidget(symbol, 1, 1);

  auto* summary = new QVBoxLayout;
  for (int k = 0; k <= 1; ++k) {
    lblOtherData[static_cast<std::size_t>(k)] = MakeLabel("", page);
    lblOtherData[static_cast<std::size_t>(k)]->setObjectName(Indexed("lblOtherData", k));
    summary->addWidget(lblOtherData[static_cast<std::size_t>(k)]);
  }
  lblDataMismatch = MakeLabel("", page);
  lblDataMismatch->setObjectName("lblDataMismatch");
  QFont bold = lblDataMismatch->font();
  bold.setBold(true);
  lblDataMismatch->setFont(bold);
  // The red text and bold font are set once here. Refresh therefore updates this label directly
  // and not through showLabel, which would put the dialog's ordinary palette back.
  QPalette warning = lblDataMismatch->palette();
  warning.setColor(QPalette::WindowText, QColor(192, 0, 0));
  lblDataMismatch->setPalette(warning);
  summary->addWidget(lblDataMismatch);
  grid->addLayout(summary, 2, 0);

  auto* bottom = new QHBoxLayout;
  // The save-settings boxes are spread over the pages: 4 here, 1 and 5 on Data Formats, 2, 3 and 6
  // on Appended Data, and 0 on Conventions used. Together they fill indexes 0 to 6, which Refresh
  // walks in one loop.
  chkSaveSettings[4] = MakeCheck(Chk::SaveSettings, 4, page);
  bottom->addWidget(chkSaveSettings[4]);
  bottom->addStretch();
  bottom->addWidget(MakeButton(0, "Cancel", page));
  grid->addLayout(bottom, 3, 0, 1, 2);
  grid->setRowStretch(2, 1);
  return page;
}

QWidget* frmFileFormat::BuildDataFormatsPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* top = new QHBoxLayout;
  auto* delimiterLabel = MakeLabel("Delimiter", page);
  delimiterLabel->setObjectName("lblPrimary");
  top->addWidget(delimiterLabel);
  cboDelim = MakeCombo(Cbo::Delim, 0, page);
  cboDelim->setMinimumContentsLength(6);
  top->addWidget(cboDelim);
  top->addSpacing(20);
  chkTableHeadings = MakeCheck(Chk::TableHeadings, 0, page);
  top->addWidget(chkTableHeadings);
  top->addStretch();
  grid->addLayout(top, 0, 0, 1, 2);

  // A frame of options with its column boxes, each under its label.
  auto columnBoxes = [this](QGroupBox* frame, QGridLayout* layout, int firstBox, int column,
                            const char* dataSetName) {
    auto* label = MakeLabel("Columns:", frame);
    label->setObjectName(dataSetName);
    layout->addWidget(label, 0, column, 1, 3);
    // Always three boxes, placed side by side from the given grid column. For the secondary set
    // firstBox is 3 and column is 2, so box 4 lands in column 2 + 4 - 3 = 3.
    for (int b = firstBox; b < firstBox + 3; ++b) {
      const std::size_t bb = static_cast<std::size_t>(b);
      lblColumns[bb] = MakeLabel("", frame);
      lblColumns[bb]->setObjectName(Indexed("lblColumns", b));
      cboColumns[bb] = MakeCombo(Cbo::Columns, b, frame);
      layout->addWidget(lblColumns[bb], 1, column + b - firstBox);
      layout->addWidget(cboColumns[bb], 2, column + b - firstBox);
    }
  };

  auto* primary = new QGroupBox("Primary data set", page);
  primary->setObjectName("fraData1_2");
  auto* primaryLayout = new QGridLayout(primary);
  for (int i = 1; i <= 3; ++i) {
    optPrimary[static_cast<std::size_t>(i)] = MakeOption(Opt::Primary, i, primary);
    primaryLayout->addWidget(optPrimary[static_cast<std::size_t>(i)], i - 1, 0);
  }
  // Column 1 holds no widget; it is a gap between the options and the column boxes.
  primaryLayout->setColumnMinimumWidth(1, 24);
  columnBoxes(primary, primaryLayout, 0, 2, "lblDataSet1_2");
  // The boxes end at column 4, so the empty column 5 takes the spare width and keeps them from
  // spreading.
  primaryLayout->setColumnStretch(5, 1);
  grid->addWidget(primary, 1, 0, 1, 2);

  auto* secondary = new QGroupBox("Secondary data set", page);
  secondary->setObjectName("fraData1_0");
  auto* secondaryLayout = new QGridLayout(secondary);
  for (int i = 0; i <= 5; ++i) {
    optSecondary[static_cast<std::size_t>(i)] = MakeOption(Opt::Secondary, i, secondary);
    secondaryLayout->addWidget(optSecondary[static_cast<std::size_t>(i)], i, 0);
  }
  secondaryLayout->setColumnMinimumWidth(1, 24);
  columnBoxes(secondary, secondaryLayout, 3, 2, "lblDataSet1_0");
  secondaryLayout->setColumnStretch(5, 1);
  grid->addWidget(secondary, 2, 0, 1, 2);

  auto* bottom = new QHBoxLayout;
  chkSaveSettings[1] = MakeCheck(Chk::SaveSettings, 1, page);
  chkSaveSettings[5] = MakeCheck(Chk::SaveSettings, 5, page);
  bottom->addWidget(chkSaveSettings[1]);
  bottom->addWidget(chkSaveSettings[5]);
  bottom->addStretch();
  bottom->addWidget(MakeButton(4, "OK", page));
  bottom->addWidget(MakeButton(1, "Cancel", page));
  grid->addLayout(bottom, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  return page;
}

QWidget* frmFileFormat::BuildAppendedPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* line = new QGroupBox("Appended Data", page);
  line->setObjectName("fraData1_1");
  auto* lineLayout = new QGridLayout(line);
  chkAppended[6] = MakeCheck(Chk::Appended, 6, line);
  chkAppended[6]->setToolTip("Check if additional Line data is to be used for certain plot types");
  lineLayout->addWidget(chkAppended[6], 0, 0);
  lblAppended[0] = MakeLabel("", line);
  lblAppended[0]->setObjectName("lblAppended_0");
  lineLayout->addWidget(lblAppended[0], 1, 0);
  auto* columnsLabel = MakeLabel("Columns:", line);
  columnsLabel->setObjectName("lblDataSet1_1");
  lineLayout->addWidget(columnsLabel, 0, 1, 1, 2);
  for (int b : {6, 7}) {
    // Label and box numbers part ways here: box 6 has label 6, but box 7 has label 9. Labels 7 and
    // 8 are not created, and Refresh leaves them out of its list.
    const int labelIndex = b == 6 ? 6 : 9;
    lblColumns[static_cast<std::size_t>(labelIndex)] = MakeLabel("", line);
    lblColumns[static_cast<std::size_t>(labelIndex)]->setObjectName(
        Indexed("lblColumns", labelIndex));
    cboColumns[static_cast<std::size_t>(b)] = MakeCombo(Cbo::Columns, b, line);
    // Boxes 6 and 7 go to grid columns 1 and 2, under the "Columns:" heading.
    lineLayout->addWidget(lblColumns[static_cast<std::size_t>(labelIndex)], 1, b - 5);
    lineLayout->addWidget(cboColumns[static_cast<std::size_t>(b)], 2, b - 5);
  }
  lineLayout->setColumnStretch(3, 1);
  grid->addWidget(line, 0, 0);

  auto* other =
      new QGroupBox("Other attributes for Length, Weighted, Classified, or Wind Roses", page);
  other->setObjectName("fraData2");
  auto* otherLayout = new QGridLayout(other);
  // Checks 8 and 9 share their numbers with the column boxes on the same rows, which therefore get
  // no label from lblColumns.
  chkAppended[8] = MakeCheck(Chk::Appended, 8, other);
  chkAppended[8]->setToolTip("Check if numeric appended data is to be used in rose diagrams");
  chkAppended[9] = MakeCheck(Chk::Appended, 9, other);
  chkAppended[9]->setToolTip("Check if non-numeric appended data is to be used in a stacked rose ");
  cboColumns[8] = MakeCombo(Cbo::Columns, 8, other);
  cboColumns[9] = MakeCombo(Cbo::Columns, 9, other);
  cboAppName[0] = MakeCombo(Cbo::AppName, 0, other);
  cboAppName[0]->setToolTip("Select or enter type of numeric data");
  cboAppName[1] = MakeCombo(Cbo::AppName, 1, other);
  cboAppName[1]->setToolTip("Select or enter Type of data used for Classification ");
  for (auto* name : cboAppName) name->setMinimumContentsLength(16);
  // The numbering is crossed: label 2 stands under name box 0 and label 1 under name box 1.
  lblAppended[2] = MakeLabel("", other);
  lblAppended[2]->setObjectName("lblAppended_2");
  lblAppended[1] = MakeLabel("", other);
  lblAppended[1]->setObjectName("lblAppended_1");
  otherLayout->addWidget(chkAppended[8], 0, 0);
  otherLayout->addWidget(cboColumns[8], 0, 1);
  otherLayout->addWidget(cboAppName[0], 0, 2);
  otherLayout->addWidget(lblAppended[2], 1, 2);
  otherLayout->addWidget(chkAppended[9], 2, 0);
  otherLayout->addWidget(cboColumns[9], 2, 1);
  otherLayout->addWidget(cboAppName[1], 2, 2);
  otherLayout->addWidget(lblAppended[1], 3, 2);
  chkFreqIsAppended = MakeCheck(Chk::FreqIsAppended, 0, other);
  chkFreqIsAppended->setToolTip(
      "Check here if numeric appended data is the frequency of the direction given as the "
      "primary data (for rose diagrams)");
  otherLayout->addWidget(chkFreqIsAppended, 4, 0, 1, 3);
  lblAppended[3] = MakeLabel("", other);
  lblAppended[3]->setObjectName("lblAppended_3");
  otherLayout->addWidget(lblAppended[3], 5, 0, 1, 3);
  otherLayout->setColumnStretch(3, 1);
  grid->addWidget(other, 1, 0);

  auto* bottom = new QHBoxLayout;
  for (int i : {2, 3, 6}) {
    chkSaveSettings[static_cast<std::size_t>(i)] = MakeCheck(Chk::SaveSettings, i, page);
    bottom->addWidget(chkSaveSettings[static_cast<std::size_t>(i)]);
  }
  bottom->addStretch();
  bottom->addWidget(MakeButton(5, "OK", page));
  bottom->addWidget(MakeButton(2, "Cancel", page));
  grid->addLayout(bottom, 2, 0);
  grid->setRowStretch(3, 1);
  return page;
}

QWidget* frmFileFormat::BuildConventionsPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  // Puts the separator box with its two labels in column 1, beside the options in column 0. Index
  // 0 serves the planes and 1 the lines, both in the object names and in cboSeparator.
  auto separatorColumn = [this](QGroupBox* frame, QGridLayout* layout, int index) {
    auto* label = MakeLabel("Separator symbol", frame);
    label->setObjectName(Indexed("lblSeparator", index));
    auto* output = MakeLabel("(Output only)", frame);
    output->setObjectName(Indexed("Label1", index));
    cboSeparator[static_cast<std::size_t>(index)] = MakeCombo(Cbo::Separator, index, frame);
    cboSeparator[static_cast<std::size_t>(index)]->setMinimumContentsLength(3);
    layout->addWidget(label, 0, 1);
    layout->addWidget(cboSeparator[static_cast<std::size_t>(index)], 1, 1);
    layout->addWidget(output, 2, 1);
    layout->setColumnStretch(0, 1);
  };

  auto* planes = new QGroupBox("Planes", page);
  planes->setObjectName("panConventions_0");
  auto* planesLayout = new QGridLayout(planes);
  for (int i = 1; i <= 6; ++i) {
    optPlaneConv[static_cast<std::size_t>(i)] = MakeOption(Opt::PlaneConv, i, planes);
    planesLayout->addWidget(optPlaneConv[static_cast<std::size_t>(i)], i - 1, 0);
  }
  separatorColumn(planes, planesLayout, 0);
  // Spans two rows, so that the Lines and Direction convention frames stack beside it.
  grid->addWidget(planes, 0, 0, 2, 1);

  auto* lines = new QGroupBox("Lines", page);
  lines->setObjectName("panConventions_1");
  auto* linesLayout = new QGridLayout(lines);
  for (int i = 0; i <= 1; ++i) {
    optLineConv[static_cast<std::size_t>(i)] = MakeOption(Opt::LineConv, i, lines);
    linesLayout->addWidget(optLineConv[static_cast<std::size_t>(i)], i, 0);
  }
  separatorColumn(lines, linesLayout, 1);
  grid->addWidget(lines, 0, 1);

  auto* directions = new QGroupBox("Direction convention", page);
  directions->setObjectName("panConventions_2");
  auto* directionsLayout = new QVBoxLayout(directions);
  for (int i = 0; i <= 1; ++i) {
    optDirnConv[static_cast<std::size_t>(i)] = MakeOption(Opt::DirnConv, i, directions);
    directionsLayout->addWidget(optDirnConv[static_cast<std::size_t>(i)]);
  }
  grid->addWidget(directions, 1, 1);

  auto* bottom = new QHBoxLayout;
  chkSaveSettings[0] = MakeCheck(Chk::SaveSettings, 0, page);
  bottom->addWidget(chkSaveSettings[0]);
  bottom->addStretch();
  bottom->addWidget(MakeButton(6, "OK", page));
  bottom->addWidget(MakeButton(kConventionDefaultsButton, "Defaults", page));
  bottom->addWidget(MakeButton(3, "Cancel", page));
  grid->addLayout(bottom, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  return page;
}

// ---------------------------------------------------------------- showing the state

void frmFileFormat::ShowCombo(QComboBox* box, const ComboControl& state) {
  // The entries are replaced only if they differ from those in the box, since clear() also throws
  // away the current entry and the text being edited.
  QStringList items;
  for (const std::string& entry : state.list) items << FromCore(entry);
  bool sameList = box->count() == items.size();
  for (int k = 0; sameList && k < items.size(); ++k) sameList = box->itemText(k) == items[k];
  if (!sameList) {
    box->clear();
    box->addItems(items);
  }
  // The index is set after the list, because filling an empty box selects an entry, and before the
  // text, because selecting an entry overwrites the edit field. Text that matches no entry thus
  // survives.
  if (box->currentIndex() != state.index) box->setCurrentIndex(state.index);
  const QString text = FromCore(state.text);
  // Skipped when equal, as setting the text again would move the cursor to the end while the user
  // types.
  if (box->currentText() != text) box->setEditText(text);
  box->setEnabled(state.enabled);
  box->setHidden(!state.visible);
  // Starts from the dialog's palette and not from the box's own, so a colour set by an earlier
  // state disappears once the model no longer gives one.
  QPalette colours = palette();
  if (state.back) colours.setColor(QPalette::Base, ToQColor(*state.back));
  if (state.fore) colours.setColor(QPalette::Text, ToQColor(*state.fore));
  if (box->palette() != colours) {
    box->setPalette(colours);
    box->lineEdit()->setPalette(colours);
  }
}

void frmFileFormat::ShowSymbols() {
  const FileFormatModel& m = *model_;
  for (int k = 0; k <= 1; ++k) {
    // A new surface is painted each time, at the dialog's logical resolution, and its finished
    // image is handed to the box. Row k of DialogSymbols belongs to picture k.
    QImageSurface picture(kSymbolPicturePixels, kSymbolPicturePixels, logicalDpiX());
    PaintSymbolPreview(picture, m.SymbolBackColour(), m.SymbolForeColour(), m.DialogSymbols()(k, 0),
                       m.DialogSymbols()(k, 1), m.DialogSymbols()(k, 2));
    picCurrentSymbol[static_cast<std::size_t>(k)]->SetPicture(picture.Image());
  }
}

void frmFileFormat::Refresh() {
  // A call that arrives while a refresh is running returns at once and is not repeated afterwards.
  if (refreshing_) return;
  refreshing_ = true;
  const FileFormatModel& m = *model_;

  auto showToggle = [](QAbstractButton* button, const ToggleControl& state) {
    // The check lets callers pass an array slot that has no widget.
    if (!button) return;
    QString caption = FromCore(state.caption);
    // Qt would take a single ampersand as a shortcut mark: "A&B" becomes "A&&B" and is shown as
    // "A&B".
    caption.replace("&", "&&");  // captions from settings are shown as they are
    if (button->text() != caption) button->setText(caption);
    button->setChecked(state.value);
    button->setEnabled(state.enabled);
    button->setHidden(!state.visible);
  };
  auto showLabel = [this](QLabel* label, const LabelControl& state) {
    if (!label) return;
    label->setText(FromCore(state.caption));
    label->setEnabled(state.enabled);
    label->setHidden(!state.visible);
    // As in ShowCombo, the base is the dialog's palette, so an earlier colour does not linger.
    QPalette colours = palette();
    if (state.colour) colours.setColor(QPalette::WindowText, ToQColor(*state.colour));
    label->setPalette(colours);
  };

  for (int i = 1; i <= 6; ++i)
    showToggle(optPrimary[static_cast<std::size_t>(i)], m.Option(Opt::Primary, i));
  for (int i = 0; i <= 5; ++i)
    showToggle(optSecondary[static_cast<std::size_t>(i)], m.Option(Opt::Secondary, i));
  for (int i = 1; i <= 6; ++i)
    showToggle(optPlaneConv[static_cast<std::size_t>(i)], m.Option(Opt::PlaneConv, i));
  for (int i = 0; i <= 1; ++i) {
    showToggle(optLineConv[static_cast<std::size_t>(i)], m.Option(Opt::LineConv, i));
    showToggle(optDirnConv[static_cast<std::size_t>(i)], m.Option(Opt::DirnConv, i));
  }
  showToggle(chkSecondaryData, m.Check(Chk::SecondaryData));
  showToggle(chkTableHeadings, m.Check(Chk::TableHeadings));
  for (int i : {6, 8, 9})
    showToggle(chkAppended[static_cast<std::size_t>(i)], m.Check(Chk::Appended, i));
  showToggle(chkFreqIsAppended, m.Check(Chk::FreqIsAppended));
  for (int i = 0; i <= 6; ++i)
    showToggle(chkSaveSettings[static_cast<std::size_t>(i)], m.Check(Chk::SaveSettings, i));

  // ShowCombo has no null check, so the three page builders that make column boxes must between
  // them fill all ten: 0 to 5, 6 and 7, and 8 and 9.
  for (int i = 0; i <= 9; ++i)
    ShowCombo(cboColumns[static_cast<std::size_t>(i)], m.Combo(Cbo::Columns, i));
  for (int i = 0; i <= 1; ++i) {
    ShowCombo(cboAppName[static_cast<std::size_t>(i)], m.Combo(Cbo::AppName, i));
    ShowCombo(cboSeparator[static_cast<std::size_t>(i)], m.Combo(Cbo::Separator, i));
  }
  ShowCombo(cboDelim, m.Combo(Cbo::Delim));

  // 9 is the label above box 7; see BuildAppendedPage.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 9})
    showLabel(lblColumns[static_cast<std::size_t>(i)], m.lblColumns(i));
  for (int i = 0; i <= 1; ++i)
    showLabel(lblOtherData[static_cast<std::size_t>(i)], m.lblOtherData(i));
  for (int i = 0; i <= 3; ++i)
    showLabel(lblAppended[static_cast<std::size_t>(i)], m.lblAppended(i));
  lblDataMismatch->setText(FromCore(m.lblDataMismatch().caption));
  lblDataMismatch->setHidden(!m.lblDataMismatch().visible);

  // Tabs are shown or hidden first and the current one chosen afterwards, because hiding the
  // current tab makes Qt move to another. The currentChanged signals this causes are ignored while
  // refreshing_ is set.
  for (int p = 0; p < kPageCount; ++p) tabConventions->setTabVisible(p, m.PageOpen(p));
  if (m.PageOpen(m.CurrentPage())) tabConventions->setCurrentIndex(m.CurrentPage());
  grdDataFormat->setHidden(!m.PreviewShown());
  ShowSymbols();

  // Done last, when the boxes have their final enabled and visible state, but before refreshing_
  // is cleared, so that a focus event sent by setFocus is not reported to the model as the user's
  // move. A number outside 0 to 9 leaves the focus where it is.
  const int focus = model_->TakeFocusRequest();
  if (focus >= 0 && focus <= 9) cboColumns[static_cast<std::size_t>(focus)]->setFocus();
  refreshing_ = false;
}

// ---------------------------------------------------------------- the window

void frmFileFormat::ExecWindow() {
  Refresh();
  // Blocks until the dialog is finished or hidden, unlike OpenWindow, whose show() returns at
  // once.
  exec();
}

void frmFileFormat::OpenWindow() {
  Refresh();
  show();
}

void frmFileFormat::HideWindow() {
  // done() hides the dialog and ends a running exec(). The check keeps it from finishing a dialog
  // that is not on screen.
  if (isVisible()) done(QDialog::Accepted);
}

void frmFileFormat::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Single letters without Ctrl or Alt are the model's on the first page only. Other keys go on to
  // QDialog, which among other things turns Escape into reject().
  if (model_->CurrentPage() == kPlotAsPage && text.size() == 1 && text[0].isLetter() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    model_->KeyTyped(text[0].toLatin1());
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmFileFormat::closeEvent(QCloseEvent* event) {
  // QDialog's own closeEvent is not called, since it would run reject() and so PressCancel.
  // IsShown() keeps the model from being dismissed when it no longer counts the window as shown.
  if (model_->IsShown()) model_->Dismiss();
  event->accept();
}

// While the model counts the window as shown, nothing here closes it; that is left to what
// PressCancel decides.
void frmFileFormat::reject() {
  // Escape cancels as the Cancel button does, asking what it asks.
  if (model_->IsShown())
    model_->PressCancel();
  else
    QDialog::reject();
}

bool frmFileFormat::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && !refreshing_) {
    for (int i = 0; i <= 9; ++i) {
      QComboBox* box = cboColumns[static_cast<std::size_t>(i)];
      // The null check is needed because MakeCombo installs the filter before the new box is
      // stored in cboColumns.
      if (box && (watched == box || watched == box->lineEdit())) {
        model_->ColumnBoxGotFocus(i);
        break;
      }
    }
  }
  // The event is only observed, never swallowed, so the box still takes the focus normally.
  return QDialog::eventFilter(watched, event);
}

}  // namespace tv
