// Lists of files carried by drags and by the clipboard.
#pragma once

#include <QStringList>
#include <Qt>

class QMimeData;

namespace velliro {

// The local files named by the data: its URL list, or the copied-files list of GNOME's
// and KDE's file managers. Full paths, in their order; empty for plain text.
QStringList FilesOfMimeData(const QMimeData* data);

// The action to report for a drop of files: never a move, so the file manager never
// deletes what it dragged to us. IgnoreAction when it offers nothing but a move: the
// files are still taken, the source is told nothing was done with them.
Qt::DropAction FileDropAction(Qt::DropActions possible);

}  // namespace velliro
