#include "ui/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "ui/ProgramText.h"

namespace ostrel {
namespace {

// "Registry Files (*.reg)": the form of a filter choice that QFileDialog reads.
QString FilterText(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& pattern : filter.patterns) patterns << ToQt(pattern);
  return ToQt(filter.caption) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
         QLatin1Char(')');
}

}  // namespace

std::optional<std::string> QtFileDialogs::Choose(const FileDialogRequest& request) {
  QFileDialog dialog(parent_.data(), ToQt(request.title));
  if (request.kind == FileDialogRequest::Kind::Open) {
    // Only a file that exists, in a folder that exists, can be chosen.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    // QFileDialog asks before an existing file is chosen for replacing, and appends the default
    // suffix to a typed name without one before it looks whether the file exists.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  }
  QStringList filters;
  for (const FileFilter& filter : request.filters) filters << FilterText(filter);
  dialog.setNameFilters(filters);
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQt(request.defaultExtension));
  if (!request.initialFileName.empty()) dialog.selectFile(ToQt(request.initialFileName));
  // Qt's dialogs have no read-only check box and can always be resized.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  // Qt reports paths with "/"; the program, and what it stores, write them as the system does.
  return FromQt(QDir::toNativeSeparators(chosen.front()));
}

}  // namespace ostrel
