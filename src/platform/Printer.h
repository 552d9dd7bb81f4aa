#pragma once
// The printer the program prints on: the system's default printer, the one
// chosen in the print set-up, or a PDF file. One document at a time; its page
// is a drawing surface whose own scale is the printable area in twips.
#include <cstdint>
#include <string>

namespace tv {

class Surface;

// What the print set-up answers.
inline constexpr int16_t kPrinterSetupDone = 0;
inline constexpr int16_t kPrinterSetupCancelled = 32755;
// Any other failure of the printer ("Printer error").
inline constexpr int16_t kPrinterError = 482;

class Printer {
 public:
  virtual ~Printer() = default;

  // The printer's name; empty when no printer can be reached.
  virtual std::string DeviceName() const = 0;
  // Where it prints: a port or place, or the file of a PDF printer.
  virtual std::string Port() const = 0;
  // The printable area of a page as it will be printed, in twips.
  virtual double PrintableWidth() const = 0;
  virtual double PrintableHeight() const = 0;

  // The system's print set-up: kPrinterSetupDone once the user confirmed a
  // printer (which then is the one printed on), kPrinterSetupCancelled, or
  // another error number.
  virtual int16_t ShowSetupDialog() = 0;

  // The page of the open document, starting a document when none is open;
  // null when the printer cannot start one.
  virtual Surface* Page() = 0;
  // Ends the open document and prints it; false when none was open or it
  // could not be printed.
  virtual bool EndDoc() = 0;
  // Abandons the open document, leaving nothing printed; nothing when none is open.
  virtual void KillDoc() = 0;
  // The file the last ended document was written to; empty when it went to a printer.
  virtual std::string PrintedFile() const = 0;
};

}  // namespace tv
