#pragma once
// One bounded HTTP or HTTPS GET: a limited number of redirections (only to http and
// https, never from https down to http), a limit on the body (declared or counted), a
// stall limit (too few bytes for too long ends it) and an optional limit on the whole
// fetch. A certificate that cannot be verified fails the fetch; it is never ignored.
//
// NetworkFetch runs in the caller's event loop and says when it is done; FetchAndWait
// blocks its caller in a local event loop with a progress window that can cancel.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "engine/PictureDownload.h"

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

namespace vm {

struct FetchLimits {
    int MaxRedirects = kDownloadMaxRedirects;
    qint64 MaxBytes = kDownloadMaxBytes;
    // The first MaxBytes are all the caller wants: the fetch ends there, successfully.
    // Otherwise a longer body fails it.
    bool StopAtMaxBytes = false;
    // Fewer than ProgressBytes received within StallMs (a silent server, or one that
    // drips) ends the fetch.
    int StallMs = kDownloadStallMs;
    qint64 ProgressBytes = 1024;
    // A limit for the whole fetch, 0 for none.
    int TotalMs = 0;
};

enum class FetchStatus { Idle, Running, Done, Failed, Cancelled };

class NetworkFetch : public QObject {
    Q_OBJECT
  public:
    explicit NetworkFetch(QNetworkAccessManager& manager, QObject* parent = nullptr);
    ~NetworkFetch() override;

    // Starts the GET. An address that is not http or https fails at once (Finished is
    // emitted before Start returns).
    void Start(const QUrl& url, const FetchLimits& limits = {});
    void Cancel();

    FetchStatus Status() const { return status_; }
    const QByteArray& Body() const { return body_; }
    // Why the fetch failed, in the user's words.
    const QString& Error() const { return error_; }

  signals:
    // total is -1 while the size is not known.
    void Progress(qint64 received, qint64 total);
    void Finished();

  private:
    void onMetaDataChanged();
    void onReadyRead();
    void onRedirected(const QUrl& url);
    void onReplyFinished();
    void onStallCheck();
    void Fail(const QString& message);
    void Finish(FetchStatus status);

    QNetworkAccessManager& manager_;
    QPointer<QNetworkReply> reply_;
    FetchLimits limits_;
    QUrl url_;
    QByteArray body_;
    qint64 declaredSize_ = -1;
    qint64 bytesAtLastCheck_ = 0;
    int redirects_ = 0;
    QTimer stallTimer_;
    QTimer totalTimer_;
    FetchStatus status_ = FetchStatus::Idle;
    QString error_;
};

struct FetchOutcome {
    FetchStatus Status = FetchStatus::Failed;
    QByteArray Body;
    QString Error;
};

// Fetches url while the caller waits in a local event loop. With a parent, a modal
// progress window (object name "FetchProgress") labelled label shows the progress once
// the fetch takes longer than a moment, and its Cancel button ends the fetch.
FetchOutcome FetchAndWait(QNetworkAccessManager& manager, const QUrl& url,
                          const FetchLimits& limits, QWidget* parent, const QString& label);

// The program's network access, made on first use with the system's proxy settings.
QNetworkAccessManager& ProgramNetwork();

// "100 MB", "64 KB" or "900 bytes".
QString ByteSizeText(qint64 bytes);

}  // namespace vm
