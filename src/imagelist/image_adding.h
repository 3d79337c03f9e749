// Turning picture files into list entries, one per frame.
#pragma once

#include <QString>
#include <QStringList>

namespace velliro {

class ImageListHost;
class TThumbView;
class ThumbListModel;

// Appends the entries of one file; nothing for a missing file, a folder or a name that
// is not a picture's.
void AddImageFile(ThumbListModel& model, const QString& path);
// Appends the entries of a file whose frames were counted already.
void AddImageFrames(ThumbListModel& model, const QString& path, int frames);

// Sorts the names by full path regardless of case and appends the entries of every
// file after the existing ones, showing progress. An error ends the batch silently,
// keeping what was added. Afterwards nothing is selected and the count line is new.
void AddFileList(TThumbView& view, ImageListHost& host, QStringList files);

// The line under the list for a number of entries.
QString ListInfoText(const ImageListHost& host, int count);
void UpdateListInfo(const TThumbView& view, ImageListHost& host);

}  // namespace velliro
