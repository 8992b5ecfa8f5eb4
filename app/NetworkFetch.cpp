/*
 * Carries out one bounded GET through a QNetworkAccessManager and reports its end with a single
 * Finished signal. Start resets the per-fetch state and connects the reply's signals; the
 * metadata, data, redirection and end handlers each check the limits, while a repeating stall
 * timer and a single-shot total timer watch the time. Every way out goes through Finish (Fail
 * first records the message and clears the body), which stops both timers, detaches the reply and
 * emits Finished. The reply handlers and the stall check return at once unless the status is still
 * Running. FetchAndWait wraps a fetch in a local event loop with an optional progress dialog.
 */
#include "app/NetworkFetch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <algorithm>

namespace vm {

namespace {

bool IsWebScheme(const QUrl& url) {
    // Compared in lower case, so "HTTPS" passes too.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString Seconds(int ms) {
    // Whole seconds are written as seconds and anything else in milliseconds: 30000 gives "30
    // seconds", 1500 gives "1500 ms".
    return ms % 1000 == 0 ? QStringLiteral("%1 seconds").arg(ms / 1000)
                          : QStringLiteral("%1 ms").arg(ms);
}

}  // namespace

QString ByteSizeText(qint64 bytes) {
    // Only exact multiples take the larger unit: 2048 gives "2 KB", 1536 gives "1536 bytes", 0
    // gives "0 bytes".
    constexpr qint64 kKilo = 1024, kMega = 1024 * 1024;
    if (bytes >= kMega && bytes % kMega == 0) return QStringLiteral("%1 MB").arg(bytes / kMega);
    if (bytes >= kKilo && bytes % kKilo == 0) return QStringLiteral("%1 KB").arg(bytes / kKilo);
    return QStringLiteral("%1 bytes").arg(bytes);
}

NetworkFetch::NetworkFetch(QNetworkAccessManager& manager, QObject* parent)
    : QObject(parent), manager_(manager) {
    // The stall check repeats every StallMs for as long as the fetch runs; the total limit fires
    // once.
    stallTimer_.setSingleShot(false);
    totalTimer_.setSingleShot(true);
    connect(&stallTimer_, &QTimer::timeout, this, &NetworkFetch::onStallCheck);
    connect(&totalTimer_, &QTimer::timeout, this, [this] {
        Fail(QStringLiteral("No complete answer within %1.").arg(Seconds(limits_.TotalMs)));
    });
}

NetworkFetch::~NetworkFetch() {
    if (reply_) {
        // Disconnected first, so the abort's signals cannot reach the object being destroyed; here
        // the reply is deleted at once.
        disconnect(reply_, nullptr, this, nullptr);
        reply_->abort();
        delete reply_;
    }
}

void NetworkFetch::Start(const QUrl& url, const FetchLimits& limits) {
    // Every per-fetch field is reset, so one object can fetch again after it has finished.
    limits_ = limits;
    url_ = url;
    body_.clear();
    error_.clear();
    declaredSize_ = -1;
    bytesAtLastCheck_ = 0;
    redirects_ = 0;
    status_ = FetchStatus::Running;
    // A bad address fails before any request, so Finished is emitted inside Start; callers must
    // check the status after Start returns.
    if (!url.isValid() || !IsWebScheme(url) || url.host().isEmpty()) {
        Fail(QStringLiteral("\"%1\" is not an http:// or https:// address.")
                 .arg(url.toDisplayString()));
        return;
    }
    QNetworkRequest request(url);
    // Qt follows at most MaxRedirects redirections, never from https to http and only to
    // http and https; onRedirected checks each once more.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.MaxRedirects);
    // The application's name is the user agent, with "Vellumaire" when none is set.
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QCoreApplication::applicationName().isEmpty()
                          ? QStringLiteral("Vellumaire")
                          : QCoreApplication::applicationName());
    reply_ = manager_.get(request);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &NetworkFetch::onMetaDataChanged);
    connect(reply_, &QNetworkReply::readyRead, this, &NetworkFetch::onReadyRead);
    connect(reply_, &QNetworkReply::redirected, this, &NetworkFetch::onRedirected);
    connect(reply_, &QNetworkReply::finished, this, &NetworkFetch::onReplyFinished);
    // A limit of zero or less leaves its timer off.
    if (limits.StallMs > 0) stallTimer_.start(limits.StallMs);
    if (limits.TotalMs > 0) totalTimer_.start(limits.TotalMs);
}

void NetworkFetch::Cancel() {
    // Cancelling a fetch that has already ended changes nothing, so a late click keeps its
    // outcome.
    if (status_ == FetchStatus::Running) {
        error_ = QStringLiteral("Cancelled.");
        Finish(FetchStatus::Cancelled);
    }
}

void NetworkFetch::onMetaDataChanged() {
    if (status_ != FetchStatus::Running || !reply_) return;
    const QVariant code = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A missing status attribute counts as 0 and goes on to the size check.
    const int status = code.isValid() ? code.toInt() : 0;
    if (status >= 300 && status < 400) return;  // a redirection; onRedirected decides
    if (status >= 400) {
        const QString reason =
            reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // trimmed drops the trailing space when the server gives no reason phrase.
        Fail(QStringLiteral("The server answered %1 %2.").arg(status).arg(reason).trimmed());
        return;
    }
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    declaredSize_ = length.isValid() ? length.toLongLong() : -1;
    // An announced body over the limit fails here, before any of it is read; -1 never exceeds it,
    // and with StopAtMaxBytes a large announcement is allowed since the body will be cut.
    if (!limits_.StopAtMaxBytes && declaredSize_ > limits_.MaxBytes)
        Fail(QStringLiteral("The server announces %1 bytes, more than the %2 a download may have.")
                 .arg(declaredSize_)
                 .arg(ByteSizeText(limits_.MaxBytes)));
}

void NetworkFetch::onReadyRead() {
    if (status_ != FetchStatus::Running || !reply_) return;
    // Never more than one byte past the limit is kept, whatever the server sends.
    const qint64 room = limits_.MaxBytes + 1 - body_.size();
    if (room > 0) body_ += reply_->read(room);
    if (body_.size() > limits_.MaxBytes) {
        if (limits_.StopAtMaxBytes) {
            // Cut back to exactly MaxBytes and ended as a success.
            body_.truncate(limits_.MaxBytes);
            Finish(FetchStatus::Done);
        } else {
            Fail(QStringLiteral("The download is larger than %1.")
                     .arg(ByteSizeText(limits_.MaxBytes)));
        }
        return;
    }
    emit Progress(body_.size(), declaredSize_);
}

void NetworkFetch::onRedirected(const QUrl& url) {
    if (status_ != FetchStatus::Running || !reply_) return;
    // Counted here as well as limited by Qt's request setting.
    ++redirects_;
    if (redirects_ > limits_.MaxRedirects) {
        Fail(QStringLiteral("More than %1 redirections.").arg(limits_.MaxRedirects));
        return;
    }
    const bool downgrade = url_.scheme().toLower() == QLatin1String("https") &&
                           url.scheme().toLower() != QLatin1String("https");
    if (!IsWebScheme(url) || downgrade) {
        Fail(QStringLiteral("Redirected to \"%1\", which is not followed.")
                 .arg(url.toDisplayString()));
        return;
    }
    // Remembered so the next redirection is judged against this address: a later step from this
    // https address to http is refused as a downgrade.
    url_ = url;
}

void NetworkFetch::onReplyFinished() {
    if (status_ != FetchStatus::Running || !reply_) return;
    // Reading may itself end the fetch, hence the status check right after.
    onReadyRead();  // whatever is still buffered
    if (status_ != FetchStatus::Running) return;
    // Qt's own redirection limit arrives as this error and gets the same message as the count in
    // onRedirected.
    if (reply_->error() == QNetworkReply::TooManyRedirectsError) {
        Fail(QStringLiteral("More than %1 redirections.").arg(limits_.MaxRedirects));
        return;
    }
    if (reply_->error() != QNetworkReply::NoError) {
        Fail(reply_->errorString());
        return;
    }
    // A missing status reads as 0 and fails as outside 200 to 299.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) {
        Fail(QStringLiteral("The server answered %1 %2.")
                 .arg(status)
                 .arg(reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                 .trimmed());
        return;
    }
    Finish(FetchStatus::Done);
}

void NetworkFetch::onStallCheck() {
    if (status_ != FetchStatus::Running) return;
    // A body that has come whole is not stalled, however small its last part.
    qint64 needed = limits_.ProgressBytes;
    // The need shrinks to what remains of a declared size: with ProgressBytes 1024, 5000 declared
    // and 4500 at the last check, 500 suffice. Once all declared bytes are in, needed is 0 or less
    // and the check never fails; an unknown size needs the full 1024 each time.
    if (declaredSize_ >= 0) needed = std::min(needed, declaredSize_ - bytesAtLastCheck_);
    if (needed > 0 && body_.size() - bytesAtLastCheck_ < needed) {
        Fail(QStringLiteral("The download stalled: less than %1 arrived in %2.")
                 .arg(ByteSizeText(limits_.ProgressBytes), Seconds(limits_.StallMs)));
        return;
    }
    // Each check measures only what arrived since the previous one.
    bytesAtLastCheck_ = body_.size();
}

void NetworkFetch::Fail(const QString& message) {
    error_ = message;
    // A failed fetch never hands out part of a body.
    body_.clear();
    Finish(FetchStatus::Failed);
}

void NetworkFetch::Finish(FetchStatus status) {
    status_ = status;
    stallTimer_.stop();
    totalTimer_.stop();
    if (reply_) {
        QNetworkReply* reply = reply_;
        // Emptied before anything else, so the reply handlers' checks on reply_ stop them from
        // using it.
        reply_ = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        // Aborted once the signal being handled has returned: aborting inside the reply's own
        // signal upsets its bookkeeping.
        if (reply->isRunning())
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        // Deleted later rather than now, since Finish may be running inside one of this reply's
        // signals.
        reply->deleteLater();
    }
    emit Finished();
}

FetchOutcome FetchAndWait(QNetworkAccessManager& manager, const QUrl& url,
                          const FetchLimits& limits, QWidget* parent, const QString& label) {
    NetworkFetch fetch(manager);
    QEventLoop loop;
    QObject::connect(&fetch, &NetworkFetch::Finished, &loop, &QEventLoop::quit);
    QProgressDialog* progress = nullptr;
    if (parent) {
        // A range of 0 to 0 shows a busy bar until a size is known; 400 ms of minimum duration
        // keeps quick fetches from showing the window at all.
        progress = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, parent);
        progress->setObjectName(QStringLiteral("FetchProgress"));
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(400);
        // With neither auto close nor auto reset, reaching the maximum does not close or reset the
        // window while the fetch is still running.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        QObject::connect(progress, &QProgressDialog::canceled, &fetch, &NetworkFetch::Cancel);
        // Rejection covers closing the window, e.g. with Escape, and cancels just as the button
        // does.
        QObject::connect(progress, &QDialog::rejected, &fetch, &NetworkFetch::Cancel);
        QObject::connect(
            &fetch, &NetworkFetch::Progress, progress, [progress](qint64 received, qint64 total) {
                // Per mille of a known size; a busy bar otherwise.
                if (total > 0) {
                    progress->setMaximum(1000);
                    // For example 250 of 1000 bytes gives 250; the cap holds if more arrives than
                    // announced.
                    progress->setValue(
                        static_cast<int>(std::min<qint64>(1000, received * 1000 / total)));
                } else {
                    progress->setMaximum(0);
                    progress->setValue(0);
                }
            });
    }
    fetch.Start(url, limits);
    // When Start has already ended the fetch, its Finished came before the loop ran and that quit
    // would not end a later exec, which would then wait forever.
    if (fetch.Status() == FetchStatus::Running) loop.exec();
    // The window goes away before the outcome is returned.
    delete progress;
    return {fetch.Status(), fetch.Body(), fetch.Error()};
}

QNetworkAccessManager& ProgramNetwork() {
    // The QPointer empties itself when the manager is destroyed with the application object, so a
    // later call makes a new one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        // System proxy settings are switched on before each new manager is made.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return *manager;
}

}  // namespace vm
