/*
 * Shows an exception to the user in a frameless modal dialog and keeps its technical text for
 * copying. Translate sends the message down one of three paths: a posting error, a lost
 * connection, or a text looked up in the database. Whatever this dialog displays goes through
 * showMessage, which waits until it is closed. Exceptions from the database steps on the way are
 * caught and added to the technical text, so a second error does not hide the first.
 */
#include "U_Erro.h"

#include "Application.h"
#include "Database.h"
#include "DatabaseRegistry.h"
#include "Error.h"
#include "ErrorClipboardText.h"
#include "InconsistencyListHandler.h"
#include "Query.h"
#include "ServerErrorText.h"
#include "Statements.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

#include <functional>

TF_Erro *F_Erro = nullptr;

namespace {

const QColor navy(0, 0, 128);
// The controls have fixed coordinates inside this size: the message area (80 + 385) and the button
// (385 + 80) both end at x = 465, 14 pixels before the right edge. Changing the size means moving
// them too.
const QSize clientSize(479, 208);

QString messageOf(const std::exception &error)
{
    // The library's own errors carry their text as a QString; other exceptions offer only bytes,
    // read here as UTF-8.
    if (const auto *own = dynamic_cast<const mc::Error *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

// Runs one of the posting blocks on a query of its own on "Data_Base".
void runBlock(const QString &statement)
{
    mc::Query query;
    // The statement is chosen for the dialect of the database the query is bound to. Errors are
    // not caught here, so translatePostingError wraps each call.
    query.setSql(
        mc::Statements::lines(statement, mc::DatabaseRegistry::find(query.databaseName()).dialect()));
    query.execSql();
}

// The background: white with a navy frame and a pale band behind the icon.
QPixmap backgroundArtwork()
{
    QPixmap pixmap(clientSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QLinearGradient band(0, 0, 0, clientSize.height());
    band.setColorAt(0.0, QColor(214, 226, 245));
    band.setColorAt(1.0, Qt::white);
    painter.fillRect(QRect(0, 0, 72, clientSize.height()), band);
    painter.setPen(QPen(navy, 2));
    // A 2 pixel pen straddles its line, so the rectangle starts at 1 and measures 477 x 206: the
    // vertical strokes cover pixels 0 to 1 and 477 to 478, just inside the 479 pixel width.
    painter.drawRect(QRect(QPoint(1, 1), clientSize - QSize(2, 2)));
    return pixmap;
}

} // namespace

TF_Erro::TF_Erro(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(clientSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // Created first, so the controls made after it are stacked above the picture.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(0, 0), clientSize));
    Image1->setPixmap(backgroundArtwork());
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(10, 16, 53, 57);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Image2->setAttribute(Qt::WA_TranslucentBackground);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(80, 16, 385, 140);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, navy);
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);
    // Replaces the editor's standard menu: a right click only emits the signal that opens
    // PopupMenu1.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo1->installEventFilter(this);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    // Clicking the button leaves the focus in Memo1, where Enter is handled.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setGeometry(385, 168, 80, 28);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, navy);
    SpeedButton1->setPalette(buttonPalette);
    connect(SpeedButton1, &QToolButton::clicked, this, mc::guarded(this, [this] { SpeedButton1Click(); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    // Limits both Enter shortcuts to the moment Memo1 has the focus; the action is added to Memo1
    // for that reason.
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    Memo1->addAction(Fechar1);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
        mc::guarded(this, [this] { Copiarinformaestcnicas1Click(); }));
    connect(Fechar1, &QAction::triggered, this, mc::guarded(this, [this] { SpeedButton1Click(); }));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });

    setFocusProxy(Memo1);
}

void TF_Erro::SpeedButton1Click()
{
    // Ends the exec() that showMessage is waiting in.
    accept();
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // toPlainText separates lines with LF, as build expects. The technical half is not on screen;
    // it is what showMessage stored for the message now displayed.
    QGuiApplication::clipboard()->setText(
        mc::ErrorClipboardText::build(Memo1->toPlainText(), sMensagemTecnica));
}

bool TF_Erro::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the message area closes the dialog, as its menu's "Fechar" says.
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Takes the same route as the menu entry; returning true keeps the key from the
            // editor.
            Fechar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::Translate(QObject *, const std::exception &E)
{
    const QString message = messageOf(E);
    // Tested first and in exact case, so a message holding this text is treated as a posting error
    // even if it also reports a lost connection.
    if (message.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive)) {
        translatePostingError(message);
        return;
    }
    // A lost session is said as it is: the database cannot translate anything any more.
    if (mc::ServerErrorText::isConnectionLost(message)) {
        showMessage(
            QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Feche esta janela e "
                           "conecte-se novamente."),
            message);
        return;
    }
    QString userText;
    QString technical = message;
    try {
        userText = userFacingText(message);
    } catch (const std::exception &lookupFailure) {
        // Without the database's text the user still learns what went wrong.
        userText = message;
        // The original message stays first and the reason the lookup failed follows on a line of
        // its own, so support sees both.
        technical += QLatin1Char('\n') + messageOf(lookupFailure);
    }
    showMessage(userText, technical);
}

void TF_Erro::translatePostingError(const QString &message)
{
    QStringList failures;
    // Runs one step and notes its failure instead of letting it out, so that the later steps still
    // run, above all the clearing of the table.
    auto attempt = [&failures](const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &failure) {
            failures << messageOf(failure);
        }
    };
    bool recorded = false;
    attempt([&] {
        runBlock(QStringLiteral("shared/forms/InconsistenciaGrava"));
        // Reached only if the block did not throw; otherwise the list is not opened.
        recorded = true;
    });
    const bool hasList = mc::InconsistencyListHandler::isInstalled();
    if (recorded && hasList)
        attempt([] { mc::InconsistencyListHandler::show(); });
    // The server's table is cleared after every posting error, listed or not.
    attempt([] { runBlock(QStringLiteral("shared/forms/InconsistenciaZera")); });
    // Any failure shows the dialog, even if the list was opened: if clearing fails with "X", the
    // technical text is the posting message, a line break and "X". Without failures the dialog
    // appears only when no list is installed, since the list has already informed the user.
    if (!failures.isEmpty())
        showMessage(message, message + QLatin1Char('\n') + failures.join(QLatin1Char('\n')));
    else if (!hasList)
        showMessage(message, message);
}

QString TF_Erro::userFacingText(const QString &message)
{
    mc::Query query;
    query.setSql(mc::Statements::lines(QStringLiteral("shared/forms/ErroMensagem"),
        mc::DatabaseRegistry::find(query.databaseName()).dialect()));
    // Bound after the statement is set, because parameters are derived from its text. As a
    // parameter the message may hold quotes without disturbing the SQL.
    query.paramByName(QStringLiteral("1")).setAsString(message);
    query.open();
    return query.eof() ? QString() : query.fieldByName(QStringLiteral("mensagem")).asString();
}

void TF_Erro::showMessage(const QString &userText, const QString &technicalMessage)
{
    // Must be stored before exec(), because the copy command can be chosen only while the dialog
    // is open.
    sMensagemTecnica = technicalMessage;
    QString text = userText;
    // Makes CR LF count as one line break in the message area.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(text);
    // Repeated for each message, since the same dialog object can be shown again.
    mc::WindowPlacement::centerOnScreen(this);
    Memo1->setFocus();
    // Blocks until the dialog is closed, so Translate returns only after the user has dismissed
    // the message.
    exec();
}
