// Reading the script of --script up to its limit, and running it as `source` does.
#include "host/app/vantrel_script.h"

#include <QByteArray>
#include <QFile>

#include <tcl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Bytes per read.
constexpr qint64 READ_PIECE = qint64(1) << 20;
// Where `source` stops reading a script.
constexpr char END_OF_SCRIPT = '\x1a';

QString system_text(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// At most `limit` + 1 bytes: the one past the limit tells a script that is too large, without
// reading the rest of it (a device may never end).
bool read_bytes(int fd, qint64 limit, QByteArray* bytes, QString* problem)
{
    while (bytes->size() <= limit)
    {
        const qint64 want = std::min(READ_PIECE, limit + 1 - bytes->size());
        const int had = bytes->size();
        bytes->resize(int(had + want));
        const ssize_t got = ::read(fd, bytes->data() + had, size_t(want));
        bytes->resize(had + int(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            *problem = "it cannot be read: " + system_text(errno);
            return false;
        }
        if (got == 0)
            return true;
    }
    *problem = QString("it holds more than %1 bytes, the most a script may hold").arg(limit);
    return false;
}

// Opened blocking, as `source` opens it: a FIFO waits for the program that feeds it.
bool read_script(const QString& path, qint64 limit, QByteArray* bytes, QString* problem)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        *problem = errno == ENOENT ? QString("it does not exist") : "it cannot be opened: " + system_text(errno);
        return false;
    }
    const bool read = read_bytes(fd, limit, bytes, problem);
    ::close(fd);
    return read;
}

// Tcl's text of the script: its bytes up to a ^Z, in the system encoding.
Tcl_Obj* script_text(const QByteArray& bytes)
{
    const int length = std::max(0, int(std::find(bytes.begin(), bytes.end(), END_OF_SCRIPT) - bytes.begin()));
    Tcl_DString text;
    Tcl_ExternalToUtfDString(nullptr, bytes.constData(), length, &text);
    Tcl_Obj* script = Tcl_NewStringObj(Tcl_DStringValue(&text), Tcl_DStringLength(&text));
    Tcl_DStringFree(&text);
    return script;
}

// `info script` with a new name (taken over); the name it had, held for the caller.
Tcl_Obj* name_script(Tcl_Interp* interpreter, Tcl_Obj* name)
{
    Tcl_Obj* words[] = {Tcl_NewStringObj("info", -1), Tcl_NewStringObj("script", -1), name};
    for (Tcl_Obj* word : words)
        Tcl_IncrRefCount(word);
    Tcl_EvalObjv(interpreter, 2, words, TCL_EVAL_GLOBAL);
    Tcl_Obj* previous = Tcl_GetObjResult(interpreter);
    Tcl_IncrRefCount(previous);
    Tcl_EvalObjv(interpreter, 3, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words)
        Tcl_DecrRefCount(word);
    Tcl_ResetResult(interpreter);
    return previous;
}

// The script's text evaluated from the top, which ends a `return` of the script as `source`
// does; the error with where it happened, empty when it ran through.
QString evaluate(Tcl_Interp* interpreter, const QByteArray& bytes, const QByteArray& name)
{
    Tcl_Obj* script = script_text(bytes);
    Tcl_IncrRefCount(script);
    int length = 0;
    const char* text = Tcl_GetStringFromObj(script, &length);
    const int code = Tcl_EvalEx(interpreter, text, length, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(script);
    if (code == TCL_OK)
        return QString();
    Tcl_AppendObjToErrorInfo(interpreter, Tcl_ObjPrintf("\n    (file \"%s\" line %d)", name.constData(),
                                                        Tcl_GetErrorLine(interpreter)));
    const char* info = Tcl_GetVar(interpreter, "errorInfo", TCL_GLOBAL_ONLY);
    return QString::fromUtf8(info ? info : Tcl_GetStringResult(interpreter));
}
// While a script runs, its `exit` ends the script: the command records the code and unwinds the
// script with an error that evaluate()'s caller recognises by the record.
struct SCRIPT_EXIT
{
    bool called = false;
    int code = 0;
};

int script_exit(ClientData data, Tcl_Interp* interpreter, int objc, Tcl_Obj* const objv[])
{
    auto* exit = static_cast<SCRIPT_EXIT*>(data);
    int code = 0;
    if (objc > 2)
    {
        Tcl_WrongNumArgs(interpreter, 1, objv, "?returnCode?");
        return TCL_ERROR;
    }
    if (objc == 2 && Tcl_GetIntFromObj(interpreter, objv[1], &code) != TCL_OK)
        return TCL_ERROR;
    exit->called = true;
    exit->code = code;
    Tcl_SetObjResult(interpreter, Tcl_ObjPrintf("the script called exit %d", code));
    return TCL_ERROR;
}

// Puts the script's `exit` in place of Tcl's for as long as it lives.
class EXIT_GUARD
{
public:
    EXIT_GUARD(Tcl_Interp* interpreter, SCRIPT_EXIT* exit) : m_interpreter(interpreter)
    {
        m_held = Tcl_GetCommandInfo(interpreter, "exit", &m_original) != 0;
        if (!m_held)
            return;
        Tcl_CmdInfo replaced = m_original;
        replaced.isNativeObjectProc = 1;
        replaced.objProc = script_exit;
        replaced.objClientData = exit;
        Tcl_SetCommandInfo(interpreter, "exit", &replaced);
    }
    ~EXIT_GUARD()
    {
        if (m_held)
            Tcl_SetCommandInfo(m_interpreter, "exit", &m_original);
    }
    EXIT_GUARD(const EXIT_GUARD&) = delete;
    EXIT_GUARD& operator=(const EXIT_GUARD&) = delete;

private:
    Tcl_Interp* m_interpreter;
    Tcl_CmdInfo m_original{};
    bool m_held = false;
};
} // namespace

bool vantrel_run_script(Tcl_Interp* interpreter, const QString& path, qint64 limit, QString* error, int* exit_code)
{
    QByteArray bytes;
    QString problem;
    if (!read_script(path, limit, &bytes, &problem))
    {
        *error = QString("Tcl script %1: %2").arg(path, problem);
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    Tcl_Obj* previous = name_script(interpreter, Tcl_NewStringObj(name.constData(), name.size()));
    SCRIPT_EXIT exit;
    QString failure;
    {
        const EXIT_GUARD guard(interpreter, &exit);
        failure = evaluate(interpreter, bytes, name);
    }
    Tcl_DecrRefCount(name_script(interpreter, previous));
    Tcl_DecrRefCount(previous);
    if (exit.called && exit.code == 0)
        return true;
    if (exit.called)
    {
        if (exit_code != nullptr)
            *exit_code = exit.code;
        *error = QString("Tcl script %1 ended the run with exit %2; nothing after it is done").arg(path).arg(exit.code);
        return false;
    }
    if (failure.isEmpty())
        return true;
    *error = QString("Tcl script %1 failed:\n%2").arg(path, failure);
    return false;
}
