// Downloads and the update check against a loopback HTTP server started by the test:
// good pictures of the four kinds, and bad answers (garbage, an HTML page, an empty body,
// an error status, a picture declaring too many pixels, a body too large, one that never
// ends, one that stalls or drips, a redirection loop, a certificate that cannot be
// verified). Each bad answer ends with its error and changes nothing.
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProgressDialog>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <map>

#include "AppTestSupport.h"
#include "app/Download.h"
#include "app/TextWindow.h"
#include "app/UpdateCheck.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/HistoryCommands.h"
#include "tests/core/codecs/CodecFixtures.h"

using namespace vm;
using namespace vm::test;

namespace {

// Copies the encoder's byte vector into a QByteArray of the same length; an empty vector gives an
// empty array.
QByteArray ToBytes(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// How an answer is sent.
enum class Delivery {
    Whole,     // head and body, then the connection closes
    Stall,     // head and the body's first bytes, then silence
    Drip,      // head, then one byte every 10 ms for ever
    Endless,   // head, then 64 KB every few ms for ever
    KeepOpen,  // head and body; the connection stays open for further requests
};

// Send adds the blank line that ends the head, so head must not end with one; delivery defaults to
// Whole, which closes the connection after the body.
struct Answer {
    QByteArray head;  // status line and headers, without the blank line
    QByteArray body;
    Delivery delivery = Delivery::Whole;
};

// Content-Length is taken from the body itself, so an empty body announces 0. The type only labels
// the answer: the picture tests send pictures as text/plain, so recognition cannot rest on it.
Answer Ok(const QByteArray& body, const QByteArray& type = "application/octet-stream") {
    return {"HTTP/1.1 200 OK\r\nContent-Type: " + type +
                "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close",
            body};
}

// The five-byte "moved" body matches Content-Length: 5. KeepOpen leaves the connection up, so the
// client can send the next hop's request on the same socket.
Answer Redirect(const QByteArray& location) {
    return {"HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 5", "moved",
            Delivery::KeepOpen};
}

// A loopback HTTP/1.1 server answering each path with a canned answer.
class TestServer : public QObject {
  public:
    // With a certificate, the server speaks TLS.
    explicit TestServer(bool tls = false) {
        // The TLS branch loads the self-signed certificate and its RSA key from the test data;
        // value(0) gives a null certificate if the file holds none.
        if (tls) {
            auto* server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            const auto certificates = QSslCertificate::fromPath(
                QStringLiteral(VELLUMAIRE_TEST_DATA_DIR "/network/selfsigned.crt"));
            QFile keyFile(QStringLiteral(VELLUMAIRE_TEST_DATA_DIR "/network/selfsigned.key"));
            keyFile.open(QIODevice::ReadOnly);
            config.setLocalCertificate(certificates.value(0));
            config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
            server->setSslConfiguration(config);
            server_ = server;
        } else {
            server_ = new QTcpServer(this);
        }
        // One signal may stand for several queued connections, so the loop drains them all; each
        // socket gets its own request handling.
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) Serve(socket);
        });
        // Listening on port 0 lets the system choose a free loopback port, which Url reads back
        // with serverPort().
        server_->listen(QHostAddress::LocalHost);
    }

    QString Url(const QString& path, bool tls = false) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(server_->serverPort())
            .arg(path);
    }

    // Keyed by the path exactly as it appears in the request line; any path not found here gets
    // the built-in 404 page.
    std::map<QByteArray, Answer> Answers;
    // Counts complete request heads, 404s included; a connection that never sends a full head is
    // not counted.
    int Requests = 0;

  private:
    // The buffer sits behind a shared pointer so that every readyRead call on this socket appends
    // to the same bytes. A head split across several reads is assembled here.
    void Serve(QTcpSocket* socket) {
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            // Nothing is answered until the blank line ending the headers has arrived; any request
            // body is ignored.
            if (!request->contains("\r\n\r\n") || request->isEmpty()) return;
            // The path is the second space-separated token of the request line, so "GET /six/0
            // HTTP/1.1" gives "/six/0".
            const QByteArray path = request->split(' ').value(1);
            // Cleared so that the next request on a kept-open connection starts from empty.
            request->clear();
            ++Requests;
            const auto found = Answers.find(path);
            // The 404 page is exactly 39 bytes, which matches its Content-Length.
            const Answer answer = found != Answers.end()
                                      ? found->second
                                      : Answer{
                                            "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n"
                                            "Content-Length: 39\r\nConnection: close",
                                            "<html><body>404 Not Found</body></html>"};
            Send(socket, answer);
        });
        // deleteLater runs once the peer or the server closes the socket; the drip and endless
        // timers are children of the socket, so they go with it.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void Send(QTcpSocket* socket, const Answer& answer) {
        socket->write(answer.head + "\r\n\r\n");
        switch (answer.delivery) {
            case Delivery::Whole:
                socket->write(answer.body);
                // disconnectFromHost waits until the queued bytes are written before it closes, so
                // the client still gets the whole body.
                socket->disconnectFromHost();
                break;
            case Delivery::KeepOpen:
                socket->write(answer.body);
                break;
            case Delivery::Stall:
                // Only the first ten bytes go out while the head announces more, so the client
                // waits for bytes that never come.
                socket->write(answer.body.left(10));
                break;
            case Delivery::Drip:
            case Delivery::Endless: {
                auto* timer = new QTimer(socket);
                const bool drip = answer.delivery == Delivery::Drip;
                // Writing happens only while the socket is connected, so a timer that outlives the
                // client's close just does nothing.
                connect(timer, &QTimer::timeout, socket, [socket, drip] {
                    if (socket->state() == QAbstractSocket::ConnectedState)
                        socket->write(drip ? QByteArray("x") : QByteArray(64 * 1024, 'x'));
                });
                // At one byte per 10 ms a drip brings about 20 bytes in 200 ms, far below the 1 KB
                // that Quick's stall check expects. Endless sends 64 KB every 2 ms.
                timer->start(drip ? 10 : 2);
                break;
            }
        }
    }

    // Parented to this object, so it is destroyed with the TestServer.
    QTcpServer* server_ = nullptr;
};

// The program's limits, for answers that come at once whatever the machine's load.
FetchLimits Real() {
    // Default-constructed limits are the program's own.
    return {};
}

// Limits that end a stalled fetch quickly.
FetchLimits Quick() {
    // Only the stall window is shortened; every other limit keeps its default.
    FetchLimits limits;
    limits.StallMs = 200;
    return limits;
}

// All integers are little-endian, written by put32. Offset 2 holds the file size, 10 the pixel
// data offset, 14 the info header size, 18 and 22 width and height, 26 the plane count and 28 the
// bit depth. 20000 x 20000 is 400 million pixels, over the 250-megapixel limit, so the refusal
// must come from the header alone.
QByteArray HugeBmpHeader() {
    // A 54-byte BMP header declaring 20000 x 20000 pixels at 24 bits, and no pixels.
    QByteArray header(54, '\0');
    auto put32 = [&header](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>(v >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 20000);
    put32(22, 20000);
    header[26] = 1;
    header[28] = 24;
    return header;
}

}  // namespace

class NetworkTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The loopback server is reached directly, whatever proxy the machine has.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // Every answer is labelled text/plain and "/photo" has no extension, so only the first bytes
    // can tell the four kinds apart.
    void PicturesOfTheFourKindsAreRecognisedByTheirFirstBytes() {
        using namespace vm::fixtures;
        const Bitmap24 picture = TestPicture(37, 21);
        std::vector<GifFrame> frames(1);
        frames[0].width = 6;
        frames[0].height = 4;
        // Six by four is 24 pixels, all set to palette index 1, which is kBlack in the two-colour
        // palette given below.
        frames[0].indexes.assign(24, 1);
        const struct {
            const char* path;
            QByteArray body;
            int width, height;
        } cases[] = {
            {"/photo.png", ToBytes(EncodePng(picture)), 37, 21},
            // A camera's JPEG, EXIF header first (the Part's sniffing sees 0xFF 0xD8).
            {"/photo", ToBytes(MakeJpeg(picture, JpegKind::Exif)), 37, 21},
            {"/anim.gif", ToBytes(MakeGif(6, 4, {kWhite, kBlack}, frames)), 6, 4},
            {"/scan.bmp", ToBytes(EncodeBmp(picture)), 37, 21},
        };
        TestServer server;
        for (const auto& c : cases) server.Answers[c.path] = Ok(c.body, "text/plain");
        QNetworkAccessManager manager;
        for (const auto& c : cases) {
            const DownloadOutcome outcome = DownloadImage(manager, server.Url(c.path), nullptr);
            QVERIFY2(outcome.Picture, qPrintable(c.path + (": " + outcome.Error)));
            QCOMPARE(outcome.Picture->Image.Width(), c.width);
            QCOMPARE(outcome.Picture->Image.Height(), c.height);
        }
        // The GIF's one colour, the BMP's exact pixels.
        const DownloadOutcome gif = DownloadImage(manager, server.Url("/anim.gif"), nullptr);
        // (5, 3) is the last pixel of the 6 x 4 frame, so the whole frame took the colour.
        QVERIFY(gif.Picture->Image.Pixel(5, 3) == kBlack);
        const DownloadOutcome bmp = DownloadImage(manager, server.Url("/scan.bmp"), nullptr);
        // BMP round-trips the 24-bit picture without loss, so the decoded image must equal the one
        // that was encoded, pixel for pixel.
        QVERIFY(bmp.Picture->Image == picture);
    }

    void BadAnswersEndWithTheirError() {
        TestServer server;
        const QByteArray png = ToBytes(EncodePng(fixtures::TestPicture(8, 8)));
        server.Answers["/garbage"] = Ok(QByteArray("\x13\x37garbage bytes \x01\x02\x03", 19));
        server.Answers["/page"] = Ok("<!DOCTYPE html><html><body>Sorry</body></html>", "text/html");
        server.Answers["/empty"] = Ok({});
        server.Answers["/huge"] = Ok(HugeBmpHeader());
        // 209715200 bytes is 200 x 1024 x 1024, twice the 100 MB limit. Only ten bytes of the PNG
        // are ever sent, so the refusal has to come from the announced length.
        server.Answers["/toolarge"] = {
            "HTTP/1.1 200 OK\r\nContent-Length: 209715200\r\nConnection: close", png,
            Delivery::Stall};
        // With no Content-Length and a body that never ends, only the byte limit can stop the
        // fetch: 256 KB is reached after four 64 KB writes.
        server.Answers["/endless"] = {
            "HTTP/1.1 200 OK\r\nConnection: close", {}, Delivery::Endless};
        // Ten bytes of the 1000 announced arrive, then nothing more.
        server.Answers["/stall"] = {"HTTP/1.1 200 OK\r\nContent-Length: 1000", png,
                                    Delivery::Stall};
        server.Answers["/drip"] = {"HTTP/1.1 200 OK\r\nConnection: close", {}, Delivery::Drip};
        server.Answers["/errorpage"] = {
            "HTTP/1.1 500 Internal Server Error\r\nContent-Length: "
            "5\r\nConnection: close",
            "oops!"};
        // Six redirections, one more than allowed; five are followed.
        for (int k = 0; k < 6; ++k) {
            // The /six chain is /six/0 to /six/6, six redirections; the /five chain, /five/0 to
            // /five/5, is five.
            server.Answers["/six/" + QByteArray::number(k)] =
                Redirect("/six/" + QByteArray::number(k + 1));
            if (k < 5)
                server.Answers["/five/" + QByteArray::number(k)] =
                    Redirect("/five/" + QByteArray::number(k + 1));
        }
        server.Answers["/six/6"] = Ok(png);
        server.Answers["/five/5"] = Ok(png);
        // A redirection to a file: address, which must not be followed.
        server.Answers["/toplace"] = Redirect("file:///etc/passwd");

        FetchLimits endless;
        // A small cap, so that the endless answer reaches it quickly.
        endless.MaxBytes = 256 * 1024;
        const struct {
            const char* path;
            FetchLimits limits;
            const char* error;  // empty: the picture arrives
        } cases[] = {
            {"/garbage", Real(), "Unrecognized file format!"},
            {"/page", Real(), "Unrecognized file format!"},
            {"/empty", Real(), "Unrecognized file format!"},
            {"/missing", Real(), ": The server answered 404 Not Found."},
            {"/errorpage", Real(), ": The server answered 500 Internal Server Error."},
            {"/huge", Real(), "20000 x 20000 pixels, more than the 250 megapixels"},
            // Refused from the announced length, with the real limit.
            {"/toolarge", Real(), "announces 209715200 bytes, more than the 100 MB"},
            {"/endless", endless, "larger than 256 KB"},
            {"/stall", Quick(), "stalled: less than 1 KB arrived in 200 ms"},
            {"/drip", Quick(), "stalled: less than 1 KB arrived in 200 ms"},
            {"/six/0", Real(), "More than 5 redirections."},
            {"/toplace", Real(), "Unknown protocol"},
            {"/five/0", Real(), ""},
        };
        QNetworkAccessManager manager;
        for (const auto& c : cases) {
            const DownloadOutcome outcome =
                DownloadImage(manager, server.Url(c.path), nullptr, c.limits);
            // No parent widget and no cancel button, so no case may end as cancelled.
            QVERIFY2(!outcome.Cancelled, c.path);
            // An empty expected error marks the one case that must succeed: the chain of exactly
            // five redirections.
            if (*c.error == '\0') {
                QVERIFY2(outcome.Picture, qPrintable(c.path + (": " + outcome.Error)));
                continue;
            }
            QVERIFY2(!outcome.Picture, c.path);
            QVERIFY2(outcome.Error.contains(QLatin1String(c.error)),
                     qPrintable(c.path + (": " + outcome.Error)));
        }
        // The server's own reason phrase (404) is the Part's error; an address that is not
        // http or https is never fetched.
        const DownloadOutcome ftp =
            DownloadImage(manager, QStringLiteral("ftp://x/a.png"), nullptr);
        // The address is refused before anything is sent; the host "x" is never looked up by the
        // server.
        QVERIFY(ftp.Error.contains(QLatin1String("is not an http:// or https:// address")));
    }

    void CertificateThatCannotBeVerifiedIsAFailure() {
        // Skips rather than fails on builds that have no TLS backend.
        if (!QSslSocket::supportsSsl()) QSKIP("no TLS backend");
        TestServer server(true);
        server.Answers["/photo.png"] = Ok(ToBytes(EncodePng(fixtures::TestPicture(8, 8))));
        QNetworkAccessManager manager;
        const DownloadOutcome outcome =
            DownloadImage(manager, server.Url("/photo.png", true), nullptr, Real());
        // With the stock default configuration the self-signed certificate is not trusted.
        QVERIFY(!outcome.Picture);
        // The handshake itself worked; the certificate is what was refused.
        QVERIFY2(outcome.Error.contains(QLatin1String("self-signed"), Qt::CaseInsensitive),
                 qPrintable(outcome.Error));
        // Requests rises only when a full request head arrives, so zero shows that nothing was
        // sent after the refused handshake.
        QCOMPARE(server.Requests, 0);  // no request was sent over the unverified connection

        // Trusted, the same server serves the picture: only the verification refused it.
        const QSslConfiguration plain = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = plain;
        trusting.addCaCertificates(
            QStringLiteral(VELLUMAIRE_TEST_DATA_DIR "/network/selfsigned.crt"));
        // The trusting configuration becomes the process-wide default, which a second manager uses
        // for the trusted attempt.
        QSslConfiguration::setDefaultConfiguration(trusting);
        QNetworkAccessManager trustingManager;
        const DownloadOutcome trusted =
            DownloadImage(trustingManager, server.Url("/photo.png", true), nullptr, Real());
        // Restored before any check can fail and return early, so later tests do not trust the
        // test certificate.
        QSslConfiguration::setDefaultConfiguration(plain);
        QVERIFY2(trusted.Picture, qPrintable(trusted.Error));
        // Exactly one request reached the server, the trusted one.
        QCOMPARE(server.Requests, 1);
    }

    void CancelEndsTheWaitWithoutAnError() {
        TestServer server;
        // The head announces 1000 bytes but only ten of the twenty are sent, so without the cancel
        // the wait would run for the full stall time.
        server.Answers["/stall"] = {"HTTP/1.1 200 OK\r\nContent-Length: 1000", QByteArray(20, 'x'),
                                    Delivery::Stall};
        QNetworkAccessManager manager;
        QWidget parent;
        // The timer can fire only if DownloadImage keeps the event loop running while it waits. It
        // looks for the progress dialog named FetchProgress under the parent and clicks its first
        // push button.
        QTimer::singleShot(100, &parent, [&parent] {
            if (auto* progress =
                    parent.findChild<QProgressDialog*>(QStringLiteral("FetchProgress")))
                if (auto* cancel = progress->findChild<QPushButton*>()) cancel->click();
        });
        FetchLimits limits;  // the real 30 s: only the cancel ends this wait
        const DownloadOutcome outcome =
            DownloadImage(manager, server.Url("/stall"), &parent, limits);
        // A cancel is reported as Cancelled with no error text, unlike a failure.
        QVERIFY(outcome.Cancelled);
        QVERIFY(!outcome.Picture);
        QVERIFY(outcome.Error.isEmpty());
    }

    void CommandLineDownloadBecomesTheSourceOrChangesNothing() {
        TestServer server;
        const Bitmap24 picture = fixtures::TestPicture(40, 30);
        server.Answers["/photo.bmp"] = Ok(ToBytes(EncodeBmp(picture)));
        server.Answers["/garbage"] = Ok("PK\x03\x04 an archive, not a picture");
        QNetworkAccessManager manager;
        Windows w;
        w.main.show();

        // The source image and its label are snapshotted, to prove below that the failed download
        // changed neither.
        const Bitmap24 startSource = w.program.Images.Source;
        const QString startLine = w.main.SourceLabel()->text();
        QStringList errors;
        const auto sink = [&errors](const QString& e) { errors << e; };
        // The error goes to the sink rather than a message box, and the call returns false.
        QVERIFY(!DownloadSource(w.main, manager, server.Url("/garbage"), sink, Real()));
        QCOMPARE(errors, QStringList{QStringLiteral("Unrecognized file format!")});
        QVERIFY(w.program.Images.Source == startSource);
        QCOMPARE(w.main.SourceLabel()->text(), startLine);
        // The undo command stays disabled, so the failure left nothing in the history.
        QVERIFY(!w.main.UndoAction()->isEnabled());

        QVERIFY(DownloadSource(w.main, manager, server.Url("/photo.bmp"), sink, Real()));
        // Still one error: the successful download reported nothing.
        QCOMPARE(errors.size(), 1);
        QVERIFY(w.program.Images.Source == picture);
        QVERIFY(w.program.Images.Result == picture);
        // The source gets a fixed name, not one taken from the address.
        QCOMPARE(w.program.Images.SourceName, std::string("Vellumaire image"));
        QVERIFY(
            w.main.SourceLabel()->text().startsWith(QStringLiteral("Vellumaire image - 40x30 - ")));
        // The download became an undoable step.
        QVERIFY(w.main.UndoAction()->isEnabled());
    }

    // A picture downloaded while the add-text window is open is kept whole: the preview's
    // kept part belonged to the old result and is not put onto the new one; the window
    // previews its text on the new picture.
    void ADownloadWhileTheAddTextWindowIsOpenKeepsThePicture() {
        TestServer server;
        QNetworkAccessManager manager;
        Windows w;
        w.main.show();
        // Of the old result's size, so that the old kept part would land on it.
        const Bitmap24 picture = fixtures::TestPicture(w.program.Images.Result.Width(),
                                                       w.program.Images.Result.Height());
        server.Answers["/photo.bmp"] = Ok(ToBytes(EncodeBmp(picture)));
        TextWindow& text = w.main.Text();
        text.show();
        // Before the download the window has its text placed on the old result.
        QVERIFY(text.Preview().TextPlaced);
        // No error sink is given, since this download is expected to succeed.
        QVERIFY(DownloadSource(w.main, manager, server.Url("/photo.bmp"), {}, Real()));
        QVERIFY(text.isVisible());
        QVERIFY(text.Preview().ShowsPreview(w.program.Images.Result));
        text.close();
        // After the window closes, the result is exactly the downloaded picture, with no old text
        // stamped onto it.
        QVERIFY(w.program.Images.Result == picture);
    }

    void UpdateCommandSaysWhatItFound() {
        TestServer server;
        // The running version, so that /same and /long answer with the program's own version.
        const QByteArray running = QByteArray::fromStdString(std::string(ProgramVersion()));
        server.Answers["/same"] = Ok(running + "\nreleased today", "text/plain");
        server.Answers["/newer"] = Ok("9.99\n", "text/plain");
        server.Answers["/empty"] = Ok({}, "text/plain");
        server.Answers["/long"] = Ok(running + QByteArray(5'000'000, ' '), "text/plain");
        QNetworkAccessManager manager;
        Windows w;
        // Set so that accepting the question has a download page to open.
        w.program.Links.DownloadPageAddress = "https://example.org/download";

        const struct {
            const char* path;
            const char* said;  // what the command tells, or the question asked
            bool asked;
        } cases[] = {
            {"/same", "Vellumaire is up to date", false},
            // Only the version file's start is read, however long the file.
            {"/long", "Vellumaire is up to date", false},
            {"/newer", "9.99 ?", true},
            {"/missing", "The update check failed: The server answered 404 Not Found.", false},
            {"/empty", "does not begin with a version number", false},
        };
        for (const auto& c : cases) {
            w.program.Links.VersionFileAddress = server.Url(c.path).toStdString();
            QString told, asked;
            QList<QUrl> opened;
            UpdateCheckUi ui;
            // Each hook records what it received; Ask answers yes, so a newer version must lead to
            // one opened page.
            ui.Tell = [&told](const QString& text) { told = text; };
            ui.Ask = [&asked](const QString& text) {
                asked = text;
                return true;
            };
            ui.OpenPage = [&opened](const QUrl& page) { opened << page; };
            Check4Update(w.main, manager, ui);
            const QString said = c.asked ? asked : told;
            QVERIFY2(said.contains(QLatin1String(c.said)), qPrintable(c.path + (": " + said)));
            // Only one of the two hooks is used in each case; the other stays empty.
            QCOMPARE(c.asked ? told : asked, QString());
            QCOMPARE(opened.size(), c.asked ? 1 : 0);
        }
    }

    void UpdateQuestionIsAQuestionAboveAllWindows() {
        TestServer server;
        server.Answers["/newer"] = Ok("9.99", "text/plain");
        QNetworkAccessManager manager;
        Windows w;
        w.program.Links.VersionFileAddress = server.Url("/newer").toStdString();
        // The helper answers the next message box with Cancel and records how it was shown.
        auto box = AnswerNextBox(QMessageBox::Cancel);
        Check4Update(w.main, manager);
        QVERIFY(box->seen);
        // The box has no title, a question icon, OK and Cancel buttons, and stays above all
        // windows.
        QCOMPARE(box->title, QString());
        QCOMPARE(box->icon, QMessageBox::Question);
        QCOMPARE(box->buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(box->onTop);
        QVERIFY(box->text.endsWith(QStringLiteral(" 9.99 ?")));
    }

    void WithoutAddressThereIsNoCheck() {
        Windows w;
        w.program.Links.VersionFileAddress.clear();
        // The command is enabled only when an address is set.
        RefreshUpdateCommand(w.main);
        QVERIFY(!w.main.Action(ActionId::CheckForUpdate)->isEnabled());
        QNetworkAccessManager manager;
        bool spoke = false;
        UpdateCheckUi ui;
        ui.Tell = [&spoke](const QString&) { spoke = true; };
        ui.Ask = [&spoke](const QString&) { return spoke = true; };
        Check4Update(w.main, manager, ui);
        // Without an address no fetch object is started, and neither hook is called.
        QVERIFY(Check4Update2(w.main, manager, ui) == nullptr);
        QVERIFY(!spoke);
        // The start-up check draws nothing from the generator without an address.
        const uint32_t seed = w.program.Rng.Seed();
        StartupUpdateCheck(w.main);
        QCOMPARE(w.program.Rng.Seed(), seed);

        // Any non-empty address enables the command; refreshing fetches nothing.
        w.program.Links.VersionFileAddress = "http://127.0.0.1:9/version";
        RefreshUpdateCommand(w.main);
        QVERIFY(w.main.Action(ActionId::CheckForUpdate)->isEnabled());
    }

    void QuietCheckReturnsAtOnceAndSpeaksOnlyOfAnotherVersion() {
        TestServer server;
        const QByteArray running = QByteArray::fromStdString(std::string(ProgramVersion()));
        server.Answers["/same"] = Ok(running, "text/plain");
        server.Answers["/newer"] = Ok("9.99", "text/plain");
        // "9." is not a whole version, so no question is asked about it.
        server.Answers["/short"] = Ok("9.", "text/plain");
        // Only the head is sent; none of the 100 announced bytes ever arrive.
        server.Answers["/stall"] = {"HTTP/1.1 200 OK\r\nContent-Length: 100", {}, Delivery::Stall};
        QNetworkAccessManager manager;
        Windows w;
        // The program's 5 s limit, but 300 ms for the server that never answers.
        const struct {
            const char* path;
            bool asked;
            int limitMs;
        } cases[] = {{"/same", false, kQuietCheckTimeLimitMs},
                     {"/newer", true, kQuietCheckTimeLimitMs},
                     {"/short", false, kQuietCheckTimeLimitMs},
                     {"/missing", false, kQuietCheckTimeLimitMs},
                     {"/stall", false, 300}};
        for (const auto& c : cases) {
            w.program.Links.VersionFileAddress = server.Url(c.path).toStdString();
            QStringList said;
            UpdateCheckUi ui;
            ui.Tell = [&said](const QString& text) { said << text; };
            ui.Ask = [&said](const QString& text) {
                said << text;
                return false;
            };
            // The QPointer becomes null when the fetch object deletes itself, which is how the
            // loop below knows it has ended.
            QPointer<NetworkFetch> fetch = Check4Update2(w.main, manager, ui, c.limitMs);
            // Started, not finished: the caller goes on at once.
            QVERIFY(fetch);
            // Still running right after the call: the check does not block its caller.
            QCOMPARE(fetch->Status(), FetchStatus::Running);
            // Waits up to ten seconds for the fetch to finish and delete itself.
            QVERIFY2(RunLoopUntil([&fetch] { return fetch.isNull(); }, 10000), c.path);
            // Only the newer version speaks, once, through Ask; a same version, a short one, a 404
            // and a stall say nothing.
            QCOMPARE(said.size(), c.asked ? 1 : 0);
            if (c.asked) QVERIFY(said.first().endsWith(QStringLiteral(" 9.99 ?")));
        }
    }
};

// The class is declared in this .cpp file, so its meta-object code comes from the included
// NetworkTest.moc.
QTEST_MAIN(NetworkTest)
#include "NetworkTest.moc"
