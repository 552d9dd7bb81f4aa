#pragma once
// The window of the symbol choice dialog (frmSymbolSelect). It shows the state
// of the program's one SymbolSelectModel and passes every user action to it.
// Made once by the program and only hidden between showings.
#include <QDialog>
#include <array>
#include <memory>

#include "shell/SymbolSelect.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tv {

class PickerBox;

class frmSymbolSelect : public QDialog, public SymbolSelectView {
 public:
  explicit frmSymbolSelect(QWidget* parent = nullptr);
  ~frmSymbolSelect() override;

  SymbolSelectModel& Model() { return *model_; }

  // SymbolSelectView
  void Refresh() override;
  void ExecWindow() override;
  void OpenWindow() override;
  void HideWindow() override;
  // Escape and the close box leave as Cancel.
  void reject() override;

  // The controls, for those that drive the window as a user would (tests).
  std::array<PickerBox*, 2> picSymbolArray{};
  std::array<QLabel*, 2> lblSymbols{};
  std::array<PickerBox*, 25> picColour{};  // 1..24
  std::array<PickerBox*, kSymbolTypeBoxes> picSymbolTypes{};
  QSlider* sldSymbSize = nullptr;
  std::array<QPushButton*, 2> cmdOK{};  // 1 OK, 0 Cancel
  QGroupBox* fraColours = nullptr;
  QGroupBox* fraSymbols = nullptr;
  QWidget* panSymbols = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::shared_ptr<SymbolSelectModel> model_;
  bool refreshing_ = false;
};

}  // namespace tv
