// The program run as a process, as a user runs it from a shell without a
// desktop session: no display, no platform chosen, no runtime folder. The
// test's CMake target defines TETRAHAND_PROGRAM, the path of the program its
// build made; the environment variable of that name runs the same tests
// against another build of it (the optimised one that is shipped).
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>

namespace TestSupport {

inline QString testedProgram()
{
    const QString other = qEnvironmentVariable("TETRAHAND_PROGRAM");
    return other.isEmpty() ? QStringLiteral(TETRAHAND_PROGRAM) : other;
}

struct ProgramResult {
    int status = -1;   // the exit code; -1 when it crashed or did not end
    QByteArray out;
    QString err;
    QString outText() const { return QString::fromUtf8(out); }
};

struct ProgramRun {
    QString program = testedProgram();
    QString workingDirectory;
    // Standard output goes to this file (a device, say) instead of a pipe.
    QString outputFile;
    // Standard input comes from this file; else it is a pipe left open.
    QString inputFile;
};

// A copy of the program in FOLDER/bin whose solver, beside it, is the shell
// command given: a stand-in the test steers. The copy's path; empty when it
// could not be made.
inline QString programWithSolver(const QString &folder, const QByteArray &solverCommand)
{
    const QDir bin(folder + QStringLiteral("/bin"));
    const QString program = bin.filePath(QStringLiteral("tetrahand"));
    QFile solver(bin.filePath(QStringLiteral("tetrahand-solver")));
    if (!bin.mkpath(QStringLiteral(".")) || !QFile::copy(QStringLiteral(TETRAHAND_PROGRAM), program)
        || !solver.open(QIODevice::WriteOnly) || solver.write("#!/bin/sh\nexec " + solverCommand + "\n") < 0
        || !solver.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner))
        return {};
    return program;
}

// Starts the program as a user runs it from a shell, as runProgram says.
inline void startProgram(QProcess &process, const QStringList &arguments, const ProgramRun &how)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    if (!how.workingDirectory.isEmpty())
        process.setWorkingDirectory(how.workingDirectory);
    if (!how.outputFile.isEmpty())
        process.setStandardOutputFile(how.outputFile);
    if (!how.inputFile.isEmpty())
        process.setStandardInputFile(how.inputFile);
    process.start(how.program, arguments);
}

inline ProgramResult endedProgram(QProcess &process)
{
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

inline ProgramResult runProgram(const QStringList &arguments, const ProgramRun &how = {})
{
    QProcess process;
    startProgram(process, arguments, how);
    return endedProgram(process);
}

// The program run as above and sent the signal after waitMs, as Ctrl+C or
// a kill would stop it; status -1 as well when it had ended before.
inline ProgramResult stopProgram(const QStringList &arguments, int signal, int waitMs, const ProgramRun &how = {})
{
    QProcess process;
    startProgram(process, arguments, how);
    // Waiting for its end reads its output meanwhile, so that it never
    // blocks on a full pipe.
    if (!process.waitForStarted() || process.waitForFinished(waitMs) || process.state() != QProcess::Running
        || ::kill(pid_t(process.processId()), signal) != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return endedProgram(process);
}

}
