// The printer on LPT1: a status byte like a parallel port's and character output,
// backed by the system's print spooler (`lp`) or, without one (or without a
// destination), the file LPT1.PRN in the program directory. All the text of
// one report run is one job, which reaches the printer only when the run ends well.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Bits of the printer status byte.
constexpr std::uint8_t PRN_TIMEOUT = 0x01, PRN_IO_ERROR = 0x08, PRN_SELECTED = 0x10, PRN_OUT_OF_PAPER = 0x20,
                       PRN_ACK = 0x40, PRN_NOT_BUSY = 0x80;
// Selected and not busy: ready for a character.
constexpr std::uint8_t PRN_READY = PRN_NOT_BUSY | PRN_SELECTED;
// Selected but busy: the character must wait.
constexpr std::uint8_t PRN_BUSY = PRN_SELECTED;

class Printer {
  public:
    virtual ~Printer() = default;
    // The status byte. The first call of a run opens its job; a job that cannot be
    // opened, or whose output failed, reports an I/O error.
    virtual std::uint8_t status() = 0;
    // One character to the open job (the status says when it may be sent).
    virtual void send(std::uint8_t ch) = 0;
    // Ends the open job, if any. With `submit`, its text goes to the printer and the
    // result tells whether that worked; otherwise nothing of it is printed and the
    // result is true.
    virtual bool end_job(bool submit) = 0;
    virtual bool job_open() const = 0;
};

// The printer in use: the system printer unless another was installed.
Printer& printer();
// Installs a printer (tests); null puts the system printer back.
void set_printer(Printer* p);

// The system printer. A job's text is kept in memory while the run prints it
// (a year of reports is a few hundred kilobytes) and handed over only when the
// run ends well, so a run stopped by a key or a problem leaves no job in any
// queue and no new file. Then `lp` is looked up on PATH and started without a
// shell, the text on a pipe as its input; when it is missing, or `lpstat`
// beside it says the print server runs but names no default destination,
// the text is appended to LPT1.PRN in the program directory instead, whole or
// not at all. A server that is down or refuses the job fails the job.
class SystemPrinter : public Printer {
  public:
    ~SystemPrinter() override;
    std::uint8_t status() override;
    void send(std::uint8_t ch) override;
    bool end_job(bool submit) override;
    bool job_open() const override { return open_; }

    // The spooler program and the file, as they are looked up (tests change them).
    std::string spooler = "lp";
    std::string file_name = "LPT1.PRN";
    // How long a submission waits for the spooler to take the text and to
    // finish; a spooler that takes longer fails the job.
    int submit_wait_ms = 30000;

  private:
    bool has_destination(const std::string& lp) const;
    bool submit_to_spooler(const std::string& lp) const;
    bool append_to_file() const;

    bool open_ = false;
    std::string text_;  // the job so far
};

// A printer whose status tests set. Everything sent in a job is kept; a submitted
// job joins `jobs`, a dropped one counts in `dropped`.
class TestPrinter : public Printer {
  public:
    std::uint8_t status() override;
    void send(std::uint8_t ch) override;
    bool end_job(bool submit) override;
    bool job_open() const override { return open; }
    void reset() { *this = TestPrinter{}; }

    std::uint8_t status_byte = PRN_READY;  // what status() reports
    // After this many characters of a job have been sent, status() reports
    // `later_status` instead (-1: never).
    long change_after = -1;
    std::uint8_t later_status = PRN_IO_ERROR;
    bool submit_fails = false;  // end_job(true) reports a failure

    bool open = false;
    std::string job;                // text of the open (or last ended) job
    std::vector<std::string> jobs;  // submitted jobs
    int dropped = 0;
    long polls = 0;
};
}  // namespace plat
