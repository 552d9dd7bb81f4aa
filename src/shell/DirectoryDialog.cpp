/*
 * Runs a dialog for choosing a directory, apart from the window that draws it. Open or Exec marks
 * it shown and calls Activate, which loads the drives and the starting directory; the Choose
 * methods then move about, and PressButton settles DirPath and hides the dialog. Each move goes
 * through SetDirectory, which replaces the listing, the text and the drive together. One shared
 * instance lives in the application state.
 */
#include "shell/DirectoryDialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "AppState.h"
#include "platform/Services.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// The absolute, lexically normal form of a path, without a trailing separator
// (but for a root).
fs::path Normal(const std::string& text) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(text), ec);
  if (ec) p = fs::path(text);
  p = p.lexically_normal();
  // A path such as "/mnt/usb/" has an empty last part, and its parent is "/mnt/usb". A bare root
  // has no relative part and is left as it is.
  if (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  return p;
}

bool Hidden(const fs::path& name) {
  const std::string s = name.filename().string();
  return !s.empty() && s.front() == '.';
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the casts.
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Whether `path` is `root` or lies below it, part by part.
bool Within(const fs::path& path, const fs::path& root) {
  // Comparing whole parts keeps "/mnt/usb2" from counting as below "/mnt/usb", which a plain
  // prefix test would accept.
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the trailing part of "/mnt/usb/"
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

std::string CurrentDirectory() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string("/") : p.string();
}

}  // namespace

DirectoryDialogModel::DirectoryDialogModel() = default;

void DirectoryDialogModel::Refresh() {
  if (view_) view_->Refresh();
}

// Builds the new listing in local variables and stores it only after the checks have passed, so a
// false return leaves the shown directory as it was. DriveOf needs drives_ to be filled
// beforehand.
bool DirectoryDialogModel::SetDirectory(const std::string& text) {
  if (text.empty()) return false;
  const fs::path dir = Normal(text);
  std::error_code ec;
  if (!fs::is_directory(dir, ec) || ec) return false;
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) return false;

  std::vector<std::string> subdirectories, files;
  for (const fs::directory_entry& entry : it) {
    if (Hidden(entry.path())) continue;
    // A separate error code per entry, so that one whose type cannot be read is left out without
    // failing the whole listing.
    std::error_code typeError;
    if (entry.is_directory(typeError))
      subdirectories.push_back(entry.path().filename().string());
    else if (!typeError && entry.is_regular_file(typeError))
      files.push_back(entry.path().filename().string());
  }
  std::sort(subdirectories.begin(), subdirectories.end(), LessIgnoringCase);
  std::sort(files.begin(), files.end(), LessIgnoringCase);

  std::vector<DirectoryEntry> entries;
  fs::path walked;
  int depth = 0;
  // For "/mnt/usb" this adds "/", "mnt" and "usb" at depths 0, 1 and 2, each with its full path;
  // the subdirectories then follow at depth 3.
  for (const fs::path& part : dir) {
    if (part.empty()) continue;
    walked /= part;
    const bool root = walked == dir.root_path();
    entries.push_back({root ? walked.string() : part.string(), walked.string(), depth++, true});
  }
  for (const std::string& name : subdirectories)
    entries.push_back({name, (dir / name).string(), depth, false});

  dirPath_ = dir.string();
  dirEntries_ = std::move(entries);
  files_ = std::move(files);
  txtDirectory_ = dirPath_;
  driveIndex_ = DriveOf(dirPath_);
  // Remembers the place on this drive for ChooseDrive to return to.
  if (driveIndex_ >= 0) driveDirectory_[drives_[static_cast<std::size_t>(driveIndex_)]] = dirPath_;
  return true;
}

// The longest matching root wins, whatever the order. With drives "/" and "/mnt/usb", a path below
// the latter matches both, and length 8 beats 1. Returns -1 when no drive holds the path.
int DirectoryDialogModel::DriveOf(const std::string& path) const {
  int best = -1;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    const fs::path root = Normal(drives_[i]);
    const std::size_t length = root.string().size();
    if (Within(fs::path(path), root) && (best < 0 || length > bestLength)) {
      best = static_cast<int>(i);
      bestLength = length;
    }
  }
  return best;
}

void DirectoryDialogModel::Activate() {
  drives_ = driveLister_ ? driveLister_() : std::vector<std::string>{};
  if (drives_.empty()) drives_.push_back("/");
  if (DirPath.empty()) DirPath = CurrentDirectory();
  if (!SetDirectory(DirPath)) {
    // A start directory that is gone or unreadable: the current one instead.
    DirPath = CurrentDirectory();
    if (!SetDirectory(DirPath)) SetDirectory("/");
  }
  // Kept for Cancel, after any fallback has replaced DirPath.
  startPath_ = DirPath;
  txtDirectory_ = dirPath_;
  cancelled_ = false;
}

void DirectoryDialogModel::ChooseDrive(int index) {
  if (!shown_ || index < 0 || static_cast<std::size_t>(index) >= drives_.size()) return;
  const std::string& drive = drives_[static_cast<std::size_t>(index)];
  const auto known = driveDirectory_.find(drive);
  // A drive that cannot be read keeps the drive and directory shown before.
  if (known == driveDirectory_.end() || !SetDirectory(known->second)) SetDirectory(drive);
  Refresh();
}

void DirectoryDialogModel::ChooseDirectory(const std::string& path) {
  if (!shown_) return;
  SetDirectory(path);
  Refresh();
}

// OK takes the directory last listed, not the text field. An unknown index leaves the dialog open.
void DirectoryDialogModel::PressButton(int index) {
  if (!shown_) return;
  if (index == kOkButton) {
    DirPath = dirPath_;
  } else if (index == kCancelButton) {
    DirPath = startPath_;
    txtDirectory_.clear();
    cancelled_ = true;
  } else {
    return;
  }
  Hide();
}

void DirectoryDialogModel::Open() {
  shown_ = true;
  Activate();
  if (view_) view_->OpenWindow();
}

void DirectoryDialogModel::Exec() {
  shown_ = true;
  Activate();
  if (view_) view_->ExecWindow();
  // A window closed behind the dialog's back leaves as the close box does.
  if (shown_) Dismiss();
}

void DirectoryDialogModel::Dismiss() { PressButton(kCancelButton); }

void DirectoryDialogModel::Hide() {
  // Cleared before the view is told, so a Dismiss arriving while the window closes does nothing.
  shown_ = false;
  if (view_) view_->HideWindow();
}

DirectoryDialogModel& DirectoryDialog() {
  std::shared_ptr<DirectoryDialogModel>& dialog = App().shell.directoryDialog;
  if (!dialog) dialog = std::make_shared<DirectoryDialogModel>();
  return *dialog;
}

void ShowDirectoryDialog() {
  // Called for its effect: it creates the model if needed, so the pointer copied next is not null.
  DirectoryDialog();
  // Held for the showing, should the program's state be replaced meanwhile.
  std::shared_ptr<DirectoryDialogModel> keep = App().shell.directoryDialog;
  if (DialogRunner* runner = Platform().dialogs)
    runner->RunModal(*keep);
  else
    keep->Exec();
}

}  // namespace tv
