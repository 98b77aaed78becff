# Which end-to-end tests run against the Windows build through Wine, and the
# cases among them that test what only the Linux build does (gtest patterns).
set(POLYROOT_WINE_SUITES
    "e2e*:WindowsTest.*:CommandLine/*:Options/*:QuietOutput.*:DecimalsOption.*:ToleranceOption.*:PlotOption.*:StepsOption.*:AllRootsOption.*")

set(POLYROOT_LINUX_ONLY_CASES
    # The line-end filter: on Linux a lone LF is taken as CR LF; on Windows the
    # bytes pass as they are and a lone LF is an ordinary byte.
    "*/lf_*"
    "*/mixed_line_ends"
    # The file name from argv[0]; on Windows it comes from the module path.
    "*/file_name_from_argv0*"
    "e2eFileName.*"
    # Closed descriptors and a directory as standard input, as Linux presents
    # them (Wine turns them into handles of its own that fail with codes of
    # its own: 6 for a closed output, 1 for a closed or directory input).
    "*/stdin_closed"
    "*/stdin_is_a_directory"
    "*/forgiving_stdin_is_a_directory"
    "*/stdout_closed"
    "*/stdin_closed_report_in_file"
    "*/stdin_directory_report_in_file"
    # A pseudo-terminal that has hung up, and errno in the report.
    "*/stdout_terminal_hung_up"
    # A pseudo-terminal and signals: Wine puts its own console between a
    # terminal and the program (it redraws the output and converts it to its
    # code page), and Ctrl-C and SIGINT become console events there.
    "e2eTerminal.*"
    "e2eStreams.Sigint*"
    # Signals sent by another process, and a debugger of Linux programs.
    "e2eFaults/SentSignalTest.*"
    "e2eFaults.JumpToZeroUnderADebugger*"
    "e2eFaults.FaultAfterTheRunsWindow*"
    # The UTF-8 display of a terminal whose locale is UTF-8, and --help
    # following the locale into a pipe: on Windows the console's code page
    # decides, and pipes get code page 932 (windows_test.cc has their rows).
    "TerminalUtf8.*"
    "*/help_in_a_pipe_utf8_locale"
    "*/help_uninstalled_utf8_locale"
    "QuietOutput.ReportInTheLocalesEncoding"
    # Failed writes of --help and --version name the error in the system's
    # words (windows_test.cc has their rows).
    "*/help_to_dev_full"
    "*/version_to_closed_stdout"
    "*/help_to_a_pipe_without_reader"
    # A plot as wide as a terminal: Wine's console stands between.
    "PlotOption.TakesTheTerminalsWidth"
    "PlotOption.TooNarrowATerminalGetsNoPlot")
