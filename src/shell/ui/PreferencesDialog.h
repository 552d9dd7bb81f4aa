#pragma once
// The window of the preferences dialog (frmPreferences): six pages of pickers,
// previews and settings, the palette and the dialog's buttons. It shows the
// state of the PreferencesModel of the showing and passes every user action to
// it. Made once by the program; each showing's dialog attaches to it.
#include <QDialog>
#include <array>

#include "shell/PreferencesDialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace tv {

class PickerBox;

class frmPreferences : public QDialog, public PreferencesView {
 public:
  explicit frmPreferences(QWidget* parent = nullptr);
  ~frmPreferences() override;

  PreferencesModel* Model() const { return model_; }

  // PreferencesView
  void Attach(PreferencesModel* model) override;
  void Refresh() override;
  void ExecWindow() override;
  void OpenWindow() override;
  void HideWindow() override;
  void ShowHelpWindow() override;
  std::optional<PlotWindowSizes> CurrentPlotWindowSizes() const override;
  // Escape and the close box end the dialog as its close box does.
  void reject() override;

  // The controls, for those that drive the window as a user would (tests).
  QTabWidget* tabPreferences = nullptr;
  std::array<PickerBox*, kPrefSymbolSlots> picSymbolArray{};
  std::array<PickerBox*, 18> picSymbolTypes{};
  QSlider* sldSymbSize = nullptr;
  std::array<PickerBox*, kPrefLineStyles> panLineStyle{};
  QSlider* sldLineWidth = nullptr;
  std::array<PickerBox*, kPrefLineItems> picLineBox{};
  std::array<PickerBox*, kPrefPlotBoxes> picPlotBox{};
  std::array<PickerBox*, kPrefPatternBoxes> picPatternStyles{};
  std::array<PickerBox*, kPrefAxesStyles> picAxes{};
  std::array<PickerBox*, kPrefAxesStyles> picRoseAxes{};
  std::array<PickerBox*, kPrefPaletteBoxes + 1> picColour{};  // 1..24
  std::array<QCheckBox*, kPrefChecks> checks{};               // by PrefCheck
  std::array<QLineEdit*, kPrefTexts> texts{};                 // by PrefText
  std::array<QRadioButton*, 2> optPitchName{};
  std::array<QLineEdit*, 10> txtFontBox{};
  std::array<QPushButton*, 10> cmdFont{};
  QPushButton* cmdDirectory = nullptr;
  std::array<QPushButton*, 6> cmdOK{};
  QGroupBox* fraColours = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildSymbolsPage();
  QWidget* BuildLinesPage();
  QWidget* BuildRosesPage();
  QWidget* BuildPlotStylePage();
  QWidget* BuildFontsPage();
  QWidget* BuildGeneralPage();
  QGroupBox* BuildPalette();
  PickerBox* MakeBox(const QString& name, int width, int height, QWidget* parent,
                     const std::function<void(PreferencesModel&)>& click);
  QCheckBox* MakeCheck(PrefCheck box, const QString& caption, QWidget* parent);
  QLineEdit* MakeText(PrefText box, QWidget* parent);
  QPushButton* MakeButton(int index, const QString& caption, QWidget* parent);
  void ShowFrames();
  void PaintPreviews();

  PreferencesModel* model_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace tv
