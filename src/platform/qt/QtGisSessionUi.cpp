/*
 * Gives a GIS session its Qt side: it makes the view widget for a session window and asks the user
 * for a table, layer visibility or a new map extent. The session's windows are found by id, and an
 * id it doesn't know ends the call with nothing shown. CreateView remembers the owner handle, and
 * the three dialogs take their parent widget from it, so they belong to the owner of the latest
 * CreateView call. What the user enters takes effect only after OK.
 */
#include "platform/qt/QtGisSessionUi.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/gis/GisNames.h"
#include "platform/gis/GisSession.h"
#include "platform/qt/GisBrowserView.h"
#include "platform/qt/GisMapView.h"
#include "platform/qt/Text1252.h"
#include "platform/qt/WindowHandles.h"

namespace tv {

// Qt keeps child widgets in stacking order, with a raised one moved to the end, so the walk from
// the back meets the topmost first. It stops at the first map or browser view that isn't hidden;
// other children are passed over. A null host does nothing.
void BringHostedGisWindowForward(QWidget* host) {
  if (!host) return;
  const QObjectList children = host->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* widget = qobject_cast<QWidget*>(*it);
    if (!widget || widget->isHidden()) continue;
    if (auto* map = dynamic_cast<GisMapView*>(widget)) {
      map->BringForward();
      return;
    }
    if (auto* browser = dynamic_cast<GisBrowserView*>(widget)) {
      browser->BringForward();
      return;
    }
  }
}

gis::GisView* QtGisSessionUi::CreateView(gis::GisSession& session, int32_t id, int64_t parent,
                                         int64_t owner) {
  // Stored before the window is looked up, so the dialogs use this owner even when no view is
  // made.
  owner_ = owner;
  const gis::Window* window = session.FindWindow(id);
  if (!window) return nullptr;
  QWidget* host = WidgetOfHandle(parent);
  QWidget* view = nullptr;
  // The same object as `view`, held by its GisView side: one pointer is for the Qt calls below,
  // the other for the caller.
  gis::GisView* result = nullptr;
  // Without a parent the window is one of its own, kept above the application's window.
  QWidget* container = host ? host : WidgetOfHandle(owner);
  if (window->type == gis::kMapWindow) {
    auto* map = new GisMapView(session, id, container);
    view = map;
    result = map;
  } else {
    auto* browser = new GisBrowserView(session, id, container);
    view = browser;
    result = browser;
  }
  if (!host) {
    view->setWindowFlag(Qt::Window, true);
    view->resize(560, 400);
    // A map window is titled by the table of its first layer, so it must have at least one; a
    // browser window has a table of its own.
    const gis::Table* t = window->type == gis::kMapWindow
                              ? session.TableById(window->layers.front().table)
                              : session.TableById(window->table);
    view->setWindowTitle(t ? FromCore(t->alias) : QString());
  } else {
    view->setGeometry(host->rect());
  }
  // The session learns the size before the view is shown. Each side is at least 1, so a host 0
  // pixels wide is reported as 1.
  session.ViewResized(id, std::max(view->width(), 1), std::max(view->height(), 1));
  view->show();
  view->raise();
  view->setFocus();
  return result;
}

std::optional<int> QtGisSessionUi::ChooseTable(const std::string& title,
                                               const std::vector<std::string>& names) {
  QStringList items;
  for (const std::string& n : names) items << FromCore(n);
  bool ok = false;
  const QString chosen = QInputDialog::getItem(WidgetOfHandle(owner_), FromCore(title),
                                               "Table:", items, 0, false, &ok);
  if (!ok) return std::nullopt;
  // The dialog returns text, not a position, so the names have to differ: of two equal ones the
  // first index is returned. Text that isn't in the list, as when the list is empty, counts as no
  // choice.
  const int index = static_cast<int>(items.indexOf(chosen));
  return index < 0 ? std::nullopt : std::optional<int>(index);
}

void QtGisSessionUi::LayerControl(gis::GisSession& session, int32_t id) {
  const gis::Window* window = session.FindWindow(id);
  if (!window) return;
  QDialog dialog(WidgetOfHandle(owner_));
  dialog.setWindowTitle("Layer Control");
  auto* layout = new QVBoxLayout(&dialog);
  // Boxes are kept in layer order, one for each layer, even where the table isn't found and the
  // label is empty. Box i therefore stands for layer i when the states are written back.
  std::vector<QCheckBox*> boxes;
  for (const gis::Layer& layer : window->layers) {
    const gis::Table* t = session.TableById(layer.table);
    auto* box = new QCheckBox(t ? FromCore(t->alias) : QString(), &dialog);
    box->setChecked(layer.visible);
    layout->addWidget(box);
    boxes.push_back(box);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    session.SetLayerVisible(id, i, boxes[i]->isChecked());
}

std::optional<gis::MapView> QtGisSessionUi::ChangeView(const gis::MapView& view, double width) {
  QDialog dialog(WidgetOfHandle(owner_));
  dialog.setWindowTitle("Change View");
  auto* form = new QFormLayout(&dialog);
  auto field = [&](const char* label, double value) {
    auto* edit = new QLineEdit(QString::fromStdString(gis::NumberText(value)), &dialog);
    form->addRow(label, edit);
    return edit;
  };
  QLineEdit* x = field("Centre X:", view.centreX);
  QLineEdit* y = field("Centre Y:", view.centreY);
  QLineEdit* w = field("Width:", width);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Numbers of the session are read in the C locale only.
  auto cx = gis::ReadNumber(x->text().trimmed().toStdString());
  auto cy = gis::ReadNumber(y->text().trimmed().toStdString());
  auto cw = gis::ReadNumber(w->text().trimmed().toStdString());
  // Text that isn't a number, or a width of zero or less, ends like Cancel. The old width is
  // checked too because it is the divisor below.
  if (!cx || !cy || !cw || *cw <= 0 || width <= 0) return std::nullopt;
  // The scale changes in proportion to the width: at 2 units per pixel and a width of 1000,
  // entering 500 gives 2 * (500 / 1000) = 1.
  return gis::MapView{*cx, *cy, view.unitsPerPixel * (*cw / width)};
}

}  // namespace tv
