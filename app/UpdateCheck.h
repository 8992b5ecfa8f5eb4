#pragma once
// The update check: the "Check for update" command, which always says what it found, and
// the quiet check at start-up, which speaks only of a different version and never holds
// the start up. The version file's address is a setting; without one there is no check
// and the command is unavailable.
#include <QString>
#include <QUrl>
#include <functional>

#include "app/NetworkFetch.h"
#include "engine/UpdateCheck.h"

class QNetworkAccessManager;
class QWidget;

namespace vm {

class MainWindow;

// The quiet check's limit for the whole fetch.
inline constexpr int kQuietCheckTimeLimitMs = 5000;

// How the check speaks; an empty function means the program's message boxes and the
// user's web browser.
struct UpdateCheckUi {
    std::function<bool(const QString& text)> Ask;    // the download question; true on OK
    std::function<void(const QString& text)> Tell;   // "up to date", or why the check failed
    std::function<void(const QUrl& page)> OpenPage;  // the download page
};

// The limits of a version-file fetch: its first kVersionFileReadLimit bytes are enough.
FetchLimits VersionFileLimits();

// Check4Update: fetches the version file while the caller waits (a progress window can
// cancel) and says the result: the download question for another version, "up to date",
// or that the check failed. Nothing at all without a version-file address.
void Check4Update(MainWindow& main, QNetworkAccessManager& manager, const UpdateCheckUi& ui = {},
                  const FetchLimits& limits = VersionFileLimits());

// Check4Update2: starts the quiet check and returns at once; when the fetch ends (within
// timeLimitMs), only another version is said, with the download question. Returns the
// running fetch (owned by main), or null when no check was started (no address).
NetworkFetch* Check4Update2(MainWindow& main, QNetworkAccessManager& manager,
                            const UpdateCheckUi& ui = {}, int timeLimitMs = kQuietCheckTimeLimitMs);

// The first idle moment's part: the command's availability from the address, and the
// quiet check when AutoUpdateCheck is set, the system reports a connection and a draw
// Random(3) gives 0. Without an address nothing is drawn.
void StartupUpdateCheck(MainWindow& main);
// The command is available only with a version-file address.
void RefreshUpdateCommand(MainWindow& main);

}  // namespace vm
