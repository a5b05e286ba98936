// Small records that a process publishes for others of the same prefix
// (its top-level windows, its DDE services). One file per record, written
// atomically; a record whose process has ended is ignored and swept away.
// Anything else found among them (a link, a FIFO, a device, an oversized
// file) is never opened for reading, only passed over.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace layer {

struct PublishedEntry {
    pid_t pid = 0;
    std::string key;                // unique within the publishing process: letters, digits, - and _
    std::vector<std::string> fields;
};

// The most a record file may hold; a larger one is not a record.
enum { kMaxRecordBytes = 16384 };

// kind names the directory ("windows", "services"). False when the runtime folder is unusable
// or the record would be larger than a record may be.
bool PublishEntry(const char* kind, const std::string& key, const std::vector<std::string>& fields);
void WithdrawEntry(const char* kind, const std::string& key);
// Every record of a live process, in a stable order (pid, then key).
std::vector<PublishedEntry> ListEntries(const char* kind);
// Removes the records and unfinished record files of processes that have ended, in every kind.
void SweepDeadEntries();

// A record file's name and text as an entry, with the start time of its process; false when
// they are no record.
bool ParseRecord(const std::string& name, const std::string& text, PublishedEntry* entry,
                 unsigned long long* started);
// The process's start time, telling a live process from a later one with a reused pid; 0 when gone.
unsigned long long ProcessStartTime(pid_t pid);
// True only when the process that wrote a record with this start time is known to have ended: a
// start time that cannot be read (no descriptor free) is no proof, the pid then has to be free.
bool IsKnownEnded(pid_t pid, unsigned long long started);

}  // namespace layer
