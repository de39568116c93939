// Printing through a real print server: a private cupsd of the test's own, its
// default queue printing into a file. A whole run is one completed job whose
// data is the printer stream; an aborted run leaves no job; a server without a
// default destination leaves the run to LPT1.PRN; a stopped server is trouble.
//
// The server: cupsd in the foreground (-f) with a configuration in a temporary
// folder (-c cupsd.conf, -s cups-files.conf), listening on its own port on
// 127.0.0.1, FileDevice Yes, a queue whose PPD runs the pass-through filter
// gziptoany so the file gets the job's bytes unchanged; CUPS_SERVER points lp
// and lpstat at it. Run as root (as in CI), cupsd runs its filters as its
// default user lp, so the folder is made readable and passable by all, and
// "SystemGroup root" lets root's lpadmin manage it; run as another user it
// runs them as that user. Where cupsd cannot start, the test says why and skips.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/dos.h"
#include "platform/printer.h"
#include "report/run.h"
#include "tests/harness.h"
#include "tests/report_fixture.h"

using testing_support::file_bytes;

namespace {
namespace fs = std::filesystem;

constexpr const char* PPD =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"FITTEST.PPD\"\n*Manufacturer: \"FitLedger\"\n"
    "*Product: \"(Test)\"\n*ModelName: \"FitLedger test printer\"\n*ShortNickName: \"FitLedger test\"\n"
    "*NickName: \"FitLedger test printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
    "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
    "*cupsFilter: \"text/plain 0 gziptoany\"\n*cupsFilter: \"application/octet-stream 0 gziptoany\"\n"
    "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: Letter\n*PageSize Letter: \"\"\n"
    "*CloseUI: *PageSize\n*DefaultPageRegion: Letter\n*DefaultImageableArea: Letter\n"
    "*ImageableArea Letter: \"0 0 612 792\"\n*DefaultPaperDimension: Letter\n*PaperDimension Letter: \"612 "
    "792\"\n";

void write_text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// What a command prints on its standard output (its errors dropped).
std::string output_of(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

int lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

std::string found(const char* name) {
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (::access((std::string(dir) + name).c_str(), X_OK) == 0) return std::string(dir) + name;
    return {};
}

// A free port on 127.0.0.1, as the kernel hands one out.
int free_port() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

class PrintServer : public testing_support::ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        const std::string cupsd = found("cupsd");
        if (cupsd.empty() || found("lp").empty() || found("lpstat").empty() || found("lpadmin").empty())
            GTEST_SKIP()
                << "cupsd, lp, lpstat or lpadmin is not installed (tools/deps.sh test installs cups)";
        char tmpl[] = "/tmp/fitledger-cups-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ::chmod(dir.c_str(), 0755);  // cupsd's filters run as lp under root
        for (const char* d : {"spool", "cache", "state", "ppd", "log"}) fs::create_directory(dir + "/" + d);
        fs::create_directory(dir + "/tmp");
        ::chmod((dir + "/tmp").c_str(), 01777);
        port = free_port();
        write_text(dir + "/cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port) +
                                            "\nLogLevel info\nBrowsing No\nWebInterface No\n"
                                            "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                            "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                                            "    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
        write_text(dir + "/cups-files.conf",
                   "ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nCacheDir " + dir +
                       "/cache\nStateDir " + dir + "/state\nTempDir " + dir + "/tmp\nErrorLog " + dir +
                       "/log/error_log\nAccessLog " + dir + "/log/access_log\nPageLog " + dir +
                       "/log/page_log\nPrintcap " + dir + "/printcap\nFileDevice Yes\nSystemGroup root\n");
        write_text(dir + "/test.ppd", PPD);
        // The client side: this server only, no destination from the user's settings.
        for (const char* v : {"CUPS_SERVER", "LPDEST", "PRINTER", "HOME"})
            if (const char* old = std::getenv(v)) saved_env.emplace_back(v, old);
        ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
        ::setenv("HOME", dir.c_str(), 1);
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        env_set = true;

        pid = ::fork();
        if (pid == 0) {
            std::FILE* log = std::freopen((dir + "/log/cupsd.out").c_str(), "w", stdout);
            if (log) ::dup2(::fileno(log), 2);
            ::execl(cupsd.c_str(), "cupsd", "-f", "-c", (dir + "/cupsd.conf").c_str(), "-s",
                    (dir + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (output_of("lpstat -r").find("scheduler is running") == std::string::npos) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid || std::chrono::steady_clock::now() > deadline) {
                std::string why =
                    output_of("cat " + dir + "/log/cupsd.out " + dir + "/log/error_log | tail -5");
                stop_server();
                GTEST_SKIP() << "cupsd could not start here: " << why;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        system.file_name = dir + "/LPT1.PRN";
        plat::set_printer(&system);
    }
    void TearDown() override {
        plat::set_printer(&printer());
        stop_server();
        if (env_set) {
            for (const char* v : {"CUPS_SERVER", "LPDEST", "PRINTER", "HOME"}) ::unsetenv(v);
            for (const auto& [name, value] : saved_env) ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (!dir.empty()) fs::remove_all(dir);
        ReportTest::TearDown();
    }
    // Stops our own cupsd, by its process number.
    void stop_server() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) != pid; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        pid = -1;
    }
    // The completed jobs, once the server has had time to finish what it took.
    std::string completed_jobs(int expected) {
        std::string out;
        for (int i = 0; i < 100; ++i) {
            out = output_of("lpstat -W completed -o");
            if (lines(out) >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return out;
    }
    // The months 3 and 4 printed on the test printer: what the printer stream is.
    std::string printer_stream() {
        plat::set_printer(&printer());
        printer().reset();
        print(3, 4);
        plat::set_printer(&system);
        return printer().jobs.empty() ? std::string() : printer().jobs[0];
    }

    std::string dir;
    int port = 0;
    pid_t pid = -1;
    bool env_set = false;
    std::vector<std::pair<std::string, std::string>> saved_env;
    plat::SystemPrinter system;
};
}  // namespace

TEST_F(PrintServer, OneJobForAWholeRunNoneForAnAbortAndTroubleWhenStopped) {
    day(3, 5, 150);
    day(4, 5, 149);
    const std::string stream = printer_stream();
    ASSERT_FALSE(stream.empty());

    // A server without a default destination: the run goes to LPT1.PRN.
    print(3, 4);
    EXPECT_EQ(file_bytes(dir + "/LPT1.PRN"), std::vector<std::uint8_t>(stream.begin(), stream.end()));
    EXPECT_EQ(output_of("lpstat -W all -o"), "") << "no job";
    fs::remove(dir + "/LPT1.PRN");

    // Its default queue prints into a file.
    const std::string printed = dir + "/printed.prn";
    ASSERT_EQ(std::system(("lpadmin -p fitledger-test -E -v file://" + printed + " -P " + dir +
                           "/test.ppd >/dev/null 2>&1 && lpadmin -d fitledger-test >/dev/null 2>&1")
                              .c_str()),
              0)
        << output_of("tail -5 " + dir + "/log/error_log");
    print(3, 4);
    std::string done = completed_jobs(1);
    EXPECT_EQ(lines(done), 1) << done;
    EXPECT_EQ(file_bytes(printed), std::vector<std::uint8_t>(stream.begin(), stream.end()))
        << "the job's data is the printer stream";
    EXPECT_FALSE(fs::exists(dir + "/LPT1.PRN"));

    // A key while printing, well after it began (time enough for a spooler
    // started at once to have made its job): no job at all, pending, held or
    // completed.
    keys({months(3, 4), "P", key::RET, "B", key::RET, plat::Step::quiet(200),
          plat::Step::check([] { std::this_thread::sleep_for(std::chrono::milliseconds(700)); }), "x",
          key::RET, key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(output_of("lpstat -o"), "") << "nothing waiting in the queue";
    EXPECT_EQ(lines(output_of("lpstat -W completed -o")), 1) << "nothing more completed";
    EXPECT_FALSE(fs::exists(dir + "/LPT1.PRN"));

    // The server stopped: "Trouble printing", and the report is not lost to a file.
    stop_server();
    bool trouble = false;
    keys({months(3, 4), "P", key::RET, "B", key::RET, plat::Step::quiet(), plat::Step::check([&] {
              trouble = testing_support::screen_has("Trouble printing (LPT1).  Is the printer on-line?");
          }),
          " ", key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_TRUE(trouble) << dump();
    EXPECT_FALSE(fs::exists(dir + "/LPT1.PRN"));
}
