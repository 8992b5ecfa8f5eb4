#pragma once
// A picture downloaded from a web address given on the command line: fetched with the
// download bounds while the caller waits (a progress window can cancel), recognised by
// its first bytes and decoded in memory by the program's own decoders. Nothing is
// written to disk.
#include <QString>
#include <functional>
#include <optional>

#include "app/NetworkFetch.h"
#include "core/codecs/ImageCodecs.h"

class QNetworkAccessManager;
class QWidget;

namespace vm {

class MainWindow;

struct DownloadOutcome {
    std::optional<LoadedImage> Picture;  // the decoded picture, when everything went well
    bool Cancelled = false;
    QString Error;  // why there is no picture (empty when cancelled)
};

// DownloadImage: the picture at address, the kind found from the data.
DownloadOutcome DownloadImage(QNetworkAccessManager& manager, const QString& address,
                              QWidget* progressParent, const FetchLimits& limits = {});

// The command line's download: on success the picture becomes the source (named
// "Vellumaire image") and the result its copy, both pushed onto the history; on failure
// showError is given the message (a message box when empty) and the pictures stay as
// they were. Returns whether the source was replaced.
bool DownloadSource(MainWindow& main, QNetworkAccessManager& manager, const QString& address,
                    const std::function<void(const QString&)>& showError = {},
                    const FetchLimits& limits = {});

}  // namespace vm
