#pragma once
// The program's help in a help window of its own: the HTML file
// "Tarvelin_Help.html" beside the program, read as a local document (links
// between its pages are followed, nothing outside is opened or run).
#include <QPointer>
#include <QString>

#include "platform/HelpViewer.h"

class QTextBrowser;
class QWidget;

namespace tv {

class QtHelpViewer : public HelpViewer {
 public:
  // folder: where the help file is looked for (the program's own folder).
  explicit QtHelpViewer(QString folder);
  ~QtHelpViewer() override;

  bool showContents() override;
  bool showUsingHelp() override;
  void closeAll() override;

  // The help file this viewer opens.
  QString HelpFile() const;
  // The help window, null while none is open.
  QWidget* Window() const;

 private:
  QTextBrowser* Browser();

  QString folder_;
  QPointer<QWidget> window_;
  QPointer<QTextBrowser> browser_;
};

}  // namespace tv
