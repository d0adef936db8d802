// QUI_FRAME_WND document commands (the host's part of new, open, save, save as) and the
// untitled names of QUI_FRAME_INFO.
#include "host/qui.h"

#include "host/qui_private.h"
#include "host/standin/msg_control.h"
#include "host/standin/standin.h"
#include "host/tst.h"

#include <QCloseEvent>
#include <QDir>
#include <QShowEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>

namespace
{
std::string quoted(const QString& text)
{
    return "\"" + text.toStdString() + "\"";
}

// The window shows the file name and, while the document is modified, Qt's mark in place
// of the placeholder; the full path stays in the frame's file path.
QString title_of(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral("[*]");
}

QString text_of(const FIO_PATH& path)
{
    return QString::fromLocal8Bit(path.str().c_str());
}
} // namespace

QString qui_detail::document_name(const FIO_PATH& path, const QUI_FRAME_WND* window)
{
    const QFileInfo info(text_of(path));
    const QString name = info.fileName();
    if (path.is_empty())
        return name;
    for (const QUI_FRAME_WND* other : QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list())
        if (other != window && !other->get_file_path().is_empty() && other->get_file_path() != path &&
            QFileInfo(text_of(other->get_file_path())).fileName() == name)
            return QStringLiteral("%1 (%2)").arg(name, QDir::toNativeSeparators(info.absolutePath()));
    return name;
}

QUI_FRAME_INFO::QUI_FRAME_INFO(const char* untitled_base, const char* extension)
    : m_base(untitled_base ? untitled_base : "Untitled"), m_extension(extension ? extension : "")
{
    rebuild_name();
}

const char* QUI_FRAME_INFO::get_untitled() const
{
    return m_name.c_str();
}

const char* QUI_FRAME_INFO::next_untitled()
{
    ++m_count;
    rebuild_name();
    return m_name.c_str();
}

void QUI_FRAME_INFO::rebuild_name()
{
    m_name = m_base + std::to_string(m_count < 1 ? 1 : m_count);
    if (!m_extension.empty())
        m_name += "." + m_extension;
}

bool QUI_FRAME_WND::new_file()
{
    standin::record_call("qui:new_file()");
    m_file_path = FIO_PATH();
    setWindowTitle(
        title_of(m_info ? QString::fromLocal8Bit(m_info->next_untitled()) : QStringLiteral("Untitled")));
    return true;
}

bool QUI_FRAME_WND::open_file(QString const& path)
{
    standin::record_call("qui:open_file(" + quoted(path) + ")");
    if (path.isEmpty())
        return false;
    m_file_path = FIO_PATH(path.toLocal8Bit().toStdString());
    set_window_title(m_file_path);
    return true;
}

// The host's full open: a file already shown by another frame is brought forward instead
// of being opened twice; otherwise this frame opens it.
bool QUI_FRAME_WND::open_file(QString const& path, bool read_only, bool add_to_recent, bool select_frame,
                              bool activate, bool check_open)
{
    standin::record_call("qui:open_file(" + quoted(path) + "," + std::to_string(read_only) + "," +
                         std::to_string(add_to_recent) + "," + std::to_string(select_frame) + "," +
                         std::to_string(activate) + "," + std::to_string(check_open) + ")");
    if (check_open && find_open_file(path, activate))
        return true;
    const PROJECT_RETURN back_to_previous_project = open_project_of(path);
    bool opened = false;
    if (QUI_FRAME_WND* window = make_document_window())
    {
        opened = window->open_file(path);
        if (!opened)
            discard_document_window(window);
    }
    else if ((opened = open_file(path)))
        m_own_project.reset(); // its new document works in the project open now
    if (!opened && back_to_previous_project)
        back_to_previous_project();
    return opened;
}

void QUI_FRAME_WND::set_project_opener(PROJECT_OPENER opener)
{
    m_project_opener = std::move(opener);
}

// When the host opens another project for the document, the documents open until then keep
// the project they worked in (a window with a document area holds none); going back to the
// project before gives them the open one again.
QUI_FRAME_WND::PROJECT_RETURN QUI_FRAME_WND::open_project_of(const QString& document)
{
    QUI_FRAME_WND* main = get_main_window();
    QUI_FRAME_WND* keeper = main != nullptr ? main : this;
    if (!keeper->m_project_opener)
        return {};
    const PROJECT_PLACE before = open_project_place();
    const PROJECT_RETURN back = keeper->m_project_opener(document);
    if (!back || open_project_place() == before)
        return back;
    QList<QPointer<QUI_FRAME_WND>> kept;
    for (QUI_FRAME_WND* frame : QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list())
        if (frame != this && !frame->m_own_project && frame->get_mdi_area() == nullptr)
        {
            frame->m_own_project = before;
            kept << frame;
        }
    return [back, kept]
    {
        back();
        for (const QPointer<QUI_FRAME_WND>& frame : kept)
            if (!frame.isNull())
                frame->m_own_project.reset();
    };
}

QUI_FRAME_WND::PROJECT_PLACE QUI_FRAME_WND::open_project_place()
{
    const QUI_PRJ_UI_MGR* projects = QUI_PRJ_UI_MGR::get_prj_ui_mgr();
    if (projects == nullptr || !projects->project_is_open())
        return {};
    return {true, projects->get_project_dir()};
}

bool QUI_FRAME_WND::works_in_open_project(std::string* reason) const
{
    const PROJECT_PLACE open = open_project_place();
    if (!m_own_project || *m_own_project == open)
        return true;
    if (reason == nullptr)
        return false;
    const auto folder = [](const std::string& dir)
    { return QDir::toNativeSeparators(QDir::cleanPath(QString::fromLocal8Bit(dir.c_str()))).toLocal8Bit().toStdString(); };
    QString title = windowTitle();
    title.remove(QStringLiteral("[*]"));
    const std::string document =
        (m_file_path.is_empty() ? title : qui_detail::document_name(m_file_path, this)).toLocal8Bit().toStdString();
    *reason = document +
              (m_own_project->open ? " belongs to the project in " + folder(m_own_project->dir)
                                   : std::string(" was opened without a project")) +
              (open.open ? ", and the open project is the one in " + folder(open.dir) : ", and no project is open now") +
              "; close " + document + " and open it again to work in " +
              (m_own_project->open ? "its project" : "the project that is open");
    return false;
}

bool QUI_FRAME_WND::save_file(QString const& path)
{
    standin::record_call("qui:save_file(" + quoted(path) + ")");
    if (path.isEmpty())
        return false;
    const FIO_PATH target(path.toLocal8Bit().toStdString());
    if (target != m_file_path)
    {
        m_file_path = target;
        set_window_title(m_file_path);
    }
    return true;
}

// Proposes the given name, else the document's, else the untitled name; regression tests
// take the proposal without a dialog.
bool QUI_FRAME_WND::save_as(FIO_PATH const& path)
{
    standin::record_call("qui:save_as(" + quoted(QString::fromStdString(path.str())) + ")");
    std::string proposal = path.fullpath();
    if (proposal.empty())
        proposal = m_file_path.fullpath();
    if (proposal.empty() && m_info)
        proposal = m_info->get_untitled();
    QString chosen = QString::fromLocal8Bit(proposal.c_str());
    if (!tst_is_regtest_mode() && !qui_detail::choose_file(this, tr("Save As"), true, &chosen))
        return false;
    return save_file(chosen);
}

bool QUI_FRAME_WND::save_modified(bool ask)
{
    standin::record_call("qui:save_modified()");
    // A main window with a document area holds no document: the mark its title shows is its
    // maximised document window's (Qt passes it up), and that window answers for it.
    if (!isWindowModified() || (is_main_window() && m_mdi_area != nullptr))
        return true;
    switch (ask ? ask_to_save_changes() : QMessageBox::Save)
    {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        on_save_action();
        // A save that failed or was cancelled leaves the document modified: it stays open.
        return !isWindowModified();
    default:
        return false;
    }
}

// Save, Discard or Cancel; closing the box is Cancel. Where nobody can answer (a batch run, with
// no answer scripted for the box), the answer is Cancel: it loses nothing, and the step that
// asked fails instead of waiting for a box nobody sees.
int QUI_FRAME_WND::ask_to_save_changes()
{
    QString name = windowTitle();
    name.remove(QStringLiteral("[*]"));
    if (!m_file_path.is_empty())
        name = qui_detail::document_name(m_file_path, this);
    const QString question = tr("Do you want to save the changes to %1?").arg(name);
    qui_detail::qui_state& modal = qui_detail::state();
    if (!standin::msg::is_interactive() && modal.dialog_answers.empty() && !modal.responder_armed)
    {
        modal.unanswered_dialogs.push_back(("Corvane\n" + question).toStdString());
        return QMessageBox::Cancel;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Corvane"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec();
}

// Every document window is asked before the host main window goes, and a document window
// before it goes itself; one that says no keeps everything open.
bool QUI_FRAME_WND::may_close()
{
    if (is_main_window())
        for (QUI_FRAME_WND* frame : QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list())
            if (frame != this && !frame->is_main_window() && !frame->save_modified(true))
                return false;
    return save_modified(true);
}

void QUI_FRAME_WND::closeEvent(QCloseEvent* event)
{
    if (!may_close())
    {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void QUI_FRAME_WND::showEvent(QShowEvent* event)
{
    sync_window_entries();
    QMainWindow::showEvent(event);
}

// Exit closes the application's main window, whichever window's menu it was chosen from.
void QUI_FRAME_WND::on_exit_action()
{
    QUI_FRAME_WND* main = get_main_window();
    (main != nullptr ? main : this)->close();
}

// The window-modified flag is Qt's; the host's part is to show it in the title.
bool QUI_FRAME_WND::modified()
{
    standin::record_call("qui:modified(" + std::to_string(isWindowModified()) + ")");
    return isWindowModified();
}

// A window showing a file of the same name from another folder names its folder from now on,
// and so does this one.
void QUI_FRAME_WND::set_window_title(const FIO_PATH& path)
{
    setWindowTitle(qui_detail::document_name(path, this) + QStringLiteral("[*]"));
    const QString name = QFileInfo(text_of(path)).fileName();
    if (path.is_empty())
        return;
    for (QUI_FRAME_WND* other : QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list())
        if (other != this && !other->get_file_path().is_empty() && other->get_file_path() != path &&
            QFileInfo(text_of(other->get_file_path())).fileName() == name)
            other->setWindowTitle(qui_detail::document_name(other->get_file_path(), other) + QStringLiteral("[*]"));
}

bool QUI_FRAME_WND::find_open_file(const QString& path, bool activate)
{
    QUI_FRAME_WND* frame =
        QUI_FRAME_MGR::get_frame_mgr()->find_frame(FIO_PATH(path.toLocal8Bit().toStdString()));
    if (frame && activate)
    {
        frame->raise();
        frame->activateWindow();
    }
    return frame != nullptr;
}

void QUI_FRAME_WND::on_open_action()
{
    standin::record_call("qui:on_open_action()");
    QString chosen;
    if (!qui_detail::choose_file(this, tr("Open File"), false, &chosen))
        return;
    if (!find_open_file(chosen, true) && save_modified(true))
        open_file(chosen, false, true, true, true, true);
}

// This host keeps one document per window: New replaces it once the user let the old one go.
// A main window with a document area has no document of its own: it opens a document window.
void QUI_FRAME_WND::on_new_action()
{
    standin::record_call("qui:on_new_action()");
    if (QUI_FRAME_WND* window = make_document_window())
    {
        if (!window->new_file())
            discard_document_window(window);
        return;
    }
    // Its new document works in the project open now.
    if (save_modified(true) && new_file())
        m_own_project.reset();
}

void QUI_FRAME_WND::set_document_window_maker(std::function<QUI_FRAME_WND*()> maker)
{
    m_document_window_maker = std::move(maker);
}

QUI_FRAME_WND* QUI_FRAME_WND::make_document_window()
{
    if (!is_main_window() || m_mdi_area == nullptr || !m_document_window_maker)
        return nullptr;
    return m_document_window_maker();
}

// A document window whose document could not be made goes again, with its sub-window.
void QUI_FRAME_WND::discard_document_window(QUI_FRAME_WND* window)
{
    QWidget* holder = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    (holder != nullptr ? holder : window)->deleteLater();
}

void QUI_FRAME_WND::on_save_action()
{
    if (m_file_path.is_empty())
        save_as(FIO_PATH());
    else
        save_file(QString::fromLocal8Bit(m_file_path.fullpath().c_str()));
}

void QUI_FRAME_WND::on_save_as_action()
{
    save_as(FIO_PATH());
}
