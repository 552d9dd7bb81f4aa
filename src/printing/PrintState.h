#pragma once
// Run-wide state of printing: the print page and its plot circles.
#include <memory>

namespace tv {

class PrintPageModel;

struct PrintState {
  // frmPrintDialog: made on first use and kept for the run, so that what it
  // remembers between openings (the unit, the saved box texts) lasts the run.
  std::shared_ptr<PrintPageModel> printPage;
};

}  // namespace tv
