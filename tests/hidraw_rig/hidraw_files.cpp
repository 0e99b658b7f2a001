// Serves fake hidraw device files through a low-level FUSE session, so code under test can open,
// read, write, poll and ioctl them as it would under /dev. Add registers a node with its facts;
// Remove marks it absent, fails its blocked reads with EIO, wakes its pollers, and drops it once
// its last open file is released; Deliver hands a report to every open file of the named node.
// Writes leave through the output handler given to Mount. Node and open-file state is shared
// between the FUSE loop thread and callers of Add, Remove and Deliver under m_mutex, and replies
// to FUSE are sent only after that lock is released.
#define FUSE_USE_VERSION 35
#include "hidraw_rig/hidraw_files.h"

#include <fuse_lowlevel.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <poll.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <utility>

namespace tavrik::rig {

namespace {

// The root directory has no Node; GetAttr and Open answer it separately, and Attributes describes
// it when given no node.
inline constexpr fuse_ino_t kRootInode = FUSE_ROOT_ID;
// hidraw keeps this many reports per open file and drops newer ones while it is full.
inline constexpr size_t kQueuedReports = 64;
// The longest report hidraw takes (HID_MAX_BUFFER_SIZE); a write of less than two bytes is no
// report either.
inline constexpr size_t kMaxReport = 16384;
// Together with kMaxReport this bounds Write: a 1-byte or a 16385-byte write gets EINVAL without
// reaching the output handler.
inline constexpr size_t kMinWrite = 2;

} // namespace

// Shared between m_nodes and each OpenFile, so a removed node stays alive for its open files after
// Remove; present turns false at Remove and never back, and files holds the open files that Open
// registered and Release unregisters.
struct HidrawFiles::Node {
    fuse_ino_t inode = 0;
    HidrawNodeFacts facts;
    bool present = true;
    // Stamped once in Add and reported as the access, modify and change time.
    timespec born{};
    std::set<OpenFile*> files;
};

// Allocated in Open, its address stored in fi->fh, and deleted in Release; reports holds delivered
// reports no read was waiting for, reads holds parked read requests in arrival order, and poll is
// the latest poll handle, destroyed when replaced, woken or released.
struct HidrawFiles::OpenFile {
    std::shared_ptr<Node> node;
    std::deque<std::vector<uint8_t>> reports;
    std::deque<std::pair<fuse_req_t, size_t>> reads; // blocked reads and their sizes
    fuse_pollhandle* poll = nullptr;
};

class HidrawFiles::Requests {
public:
    // The userdata is the HidrawFiles that Mount passed to fuse_session_new.
    static HidrawFiles& Files(fuse_req_t req) {
        return *static_cast<HidrawFiles*>(fuse_req_userdata(req));
    }
    static OpenFile& File(const fuse_file_info* fi) { return *reinterpret_cast<OpenFile*>(fi->fh); }

    // A null node means the root directory; nodes are regular files with mode, owner and group
    // from their facts, which default_permissions lets the kernel check as on /dev.
    static struct stat Attributes(fuse_ino_t inode, const Node* node) {
        struct stat attr {};
        attr.st_ino = inode;
        if (node == nullptr) {
            attr.st_mode = S_IFDIR | 0755;
            attr.st_nlink = 2;
            return attr;
        }
        attr.st_mode = S_IFREG | node->facts.mode;
        attr.st_nlink = 1;
        attr.st_uid = node->facts.owner;
        attr.st_gid = node->facts.group;
        attr.st_atim = attr.st_mtim = attr.st_ctim = node->born;
        return attr;
    }

    // Only present nodes directly under the root match, so a removed node that is still open
    // cannot be looked up anew; the first present node with the name in inode order answers.
    static void Lookup(fuse_req_t req, fuse_ino_t parent, const char* name) {
        HidrawFiles& files = Files(req);
        std::unique_lock lock(files.m_mutex);
        for (const auto& [inode, node] : files.m_nodes) {
            if (parent == kRootInode && node->present && node->facts.name == name) {
                fuse_entry_param entry{};
                entry.ino = inode;
                entry.generation = 1;
                entry.attr = Attributes(inode, node.get());
                lock.unlock();
                fuse_reply_entry(req, &entry);
                return;
            }
        }
        lock.unlock();
        fuse_reply_err(req, ENOENT);
    }

    // A removed node that is still open keeps answering attributes, because it stays in m_nodes
    // until its last Release.
    static void GetAttr(fuse_req_t req, fuse_ino_t inode, fuse_file_info*) {
        HidrawFiles& files = Files(req);
        std::unique_lock lock(files.m_mutex);
        const auto found = files.m_nodes.find(inode);
        if (inode != kRootInode && found == files.m_nodes.end()) {
            lock.unlock();
            fuse_reply_err(req, ENOENT);
            return;
        }
        const struct stat attr =
            Attributes(inode, inode == kRootInode ? nullptr : found->second.get());
        lock.unlock();
        fuse_reply_attr(req, &attr, 0);
    }

    // direct_io sends every read and write to these handlers rather than through the page cache,
    // and nonseekable matches the offsets being ignored.
    static void Open(fuse_req_t req, fuse_ino_t inode, fuse_file_info* fi) {
        HidrawFiles& files = Files(req);
        std::unique_lock lock(files.m_mutex);
        const auto found = files.m_nodes.find(inode);
        if (found == files.m_nodes.end() || !found->second->present) {
            lock.unlock();
            fuse_reply_err(req, inode == kRootInode ? EISDIR : ENODEV);
            return;
        }
        auto* file = new OpenFile{.node = found->second, .reports = {}, .reads = {}};
        found->second->files.insert(file);
        lock.unlock();
        fi->fh = reinterpret_cast<uint64_t>(file);
        fi->direct_io = 1;
        fi->nonseekable = 1;
        fuse_reply_open(req, fi);
    }

    // When the last open file of a removed node goes, the node leaves m_nodes; the shared_ptr in
    // file keeps it valid until file is deleted.
    static void Release(fuse_req_t req, fuse_ino_t, fuse_file_info* fi) {
        HidrawFiles& files = Files(req);
        OpenFile* file = &File(fi);
        {
            std::lock_guard lock(files.m_mutex);
            file->node->files.erase(file);
            if (!file->node->present && file->node->files.empty())
                files.m_nodes.erase(file->node->inode);
        }
        if (file->poll)
            fuse_pollhandle_destroy(file->poll);
        delete file;
        fuse_reply_err(req, 0);
    }

    // One queued report per read, cut to the caller's size as hidraw does: a 64-byte report read
    // with size 16 gives 16 bytes and the other 48 are dropped.
    static void Read(fuse_req_t req, fuse_ino_t, size_t size, off_t, fuse_file_info* fi) {
        HidrawFiles& files = Files(req);
        OpenFile& file = File(fi);
        std::unique_lock lock(files.m_mutex);
        if (!file.reports.empty()) {
            std::vector<uint8_t> report = std::move(file.reports.front());
            file.reports.pop_front();
            lock.unlock();
            fuse_reply_buf(req, reinterpret_cast<const char*>(report.data()),
                           std::min(size, report.size()));
            return;
        }
        // Nothing queued: a removed node gives EIO, a nonblocking file EAGAIN, and otherwise the
        // request is parked and answered later by Deliver, Remove or Interrupted.
        const int refusal = !file.node->present ? EIO : (fi->flags & O_NONBLOCK) ? EAGAIN : 0;
        if (refusal == 0)
            file.reads.emplace_back(req, size);
        lock.unlock();
        if (refusal != 0)
            fuse_reply_err(req, refusal);
        else
            fuse_req_interrupt_func(req, &Requests::Interrupted, &files);
    }

    // Fails the parked read with EINTR; if Deliver or Remove has already answered and unparked it,
    // nothing is found and no second reply is sent.
    static void Interrupted(fuse_req_t req, void* data) {
        auto& files = *static_cast<HidrawFiles*>(data);
        std::unique_lock lock(files.m_mutex);
        for (const auto& [inode, node] : files.m_nodes)
            for (OpenFile* file : node->files)
                if (std::erase_if(file->reads,
                                  [&](const auto& read) { return read.first == req; })) {
                    lock.unlock();
                    fuse_reply_err(req, EINTR);
                    return;
                }
    }

    static void Write(fuse_req_t req, fuse_ino_t, const char* data, size_t size, off_t,
                      fuse_file_info* fi) {
        HidrawFiles& files = Files(req);
        // The name is copied under the lock because Remove may run concurrently; the output
        // handler is then called without the lock, and a nonzero result from it is returned to the
        // writer as the error.
        std::string name;
        {
            std::lock_guard lock(files.m_mutex);
            const Node& node = *File(fi).node;
            if (node.present)
                name = node.facts.name;
        }
        const int error =
            name.empty() ? ENODEV
            : size > kMaxReport || size < kMinWrite
                ? EINVAL
                : files.m_output(name, {reinterpret_cast<const uint8_t*>(data), size});
        if (error != 0)
            fuse_reply_err(req, error);
        else
            fuse_reply_write(req, size);
    }

    // A null handle only asks for the current events; a new handle replaces the stored one, and
    // the old one is destroyed outside the lock. A removed node reports POLLERR and POLLHUP.
    static void Poll(fuse_req_t req, fuse_ino_t, fuse_file_info* fi, fuse_pollhandle* handle) {
        HidrawFiles& files = Files(req);
        OpenFile& file = File(fi);
        fuse_pollhandle* replaced = nullptr;
        unsigned events = POLLOUT | POLLWRNORM; // hidraw is always writable
        {
            std::lock_guard lock(files.m_mutex);
            if (handle != nullptr)
                replaced = std::exchange(file.poll, handle);
            if (!file.reports.empty())
                events |= POLLIN | POLLRDNORM;
            if (!file.node->present)
                events |= POLLERR | POLLHUP;
        }
        if (replaced != nullptr)
            fuse_pollhandle_destroy(replaced);
        fuse_reply_poll(req, events);
    }

    // The variable-length string ioctls copy the string with its terminating zero, cut to the
    // caller's buffer, and return the bytes copied.
    static void ReplyString(fuse_req_t req, const std::string& text, size_t room) {
        // For a text of abc, room 10 gives 4 bytes with the zero, and room 2 gives ab without a
        // terminator.
        const size_t length = std::min(text.size() + 1, room);
        fuse_reply_ioctl(req, static_cast<int>(length), text.c_str(), length);
    }

    static void Ioctl(fuse_req_t req, fuse_ino_t, unsigned int command, void*, fuse_file_info* fi,
                      unsigned, const void*, size_t, size_t room) {
        HidrawFiles& files = Files(req);
        HidrawNodeFacts facts;
        bool present = false;
        {
            std::lock_guard lock(files.m_mutex);
            // The facts are copied under the lock so Answer can build replies without holding it.
            present = File(fi).node->present;
            facts = File(fi).node->facts;
        }
        if (!present) {
            fuse_reply_err(req, ENODEV);
            return;
        }
        Answer(req, command, facts, room);
    }

    static void Answer(fuse_req_t req, unsigned command, const HidrawNodeFacts& facts,
                       size_t room) {
        if (command == HIDIOCGRDESCSIZE) {
            const int size = static_cast<int>(facts.descriptor.size());
            fuse_reply_ioctl(req, 0, &size, sizeof size);
        } else if (command == HIDIOCGRDESC) {
            // FUSE hands a restricted ioctl no input for a read-only command, so the size the
            // caller asked for is not known: the whole descriptor is given with its size.
            hidraw_report_descriptor reply{};
            reply.size = static_cast<uint32_t>(facts.descriptor.size());
            std::ranges::copy(facts.descriptor, reply.value);
            // The reply is the size field plus only the used descriptor bytes: a 50-byte
            // descriptor gives 54 bytes.
            fuse_reply_ioctl(req, 0, &reply, sizeof reply.size + reply.size);
        } else if (command == HIDIOCGRAWINFO) {
            // hidraw_devinfo holds vendor and product as signed 16-bit fields, hence the casts.
            const hidraw_devinfo info{.bustype = facts.bus,
                                      .vendor = static_cast<int16_t>(facts.vendorId),
                                      .product = static_cast<int16_t>(facts.productId)};
            fuse_reply_ioctl(req, 0, &info, sizeof info);
        } else if (_IOC_TYPE(command) == 'H' && _IOC_DIR(command) == _IOC_READ &&
                   _IOC_NR(command) == _IOC_NR(HIDIOCGRAWNAME(0))) {
            ReplyString(req, facts.hidName, room);
        } else if (_IOC_TYPE(command) == 'H' && _IOC_DIR(command) == _IOC_READ &&
                   _IOC_NR(command) == _IOC_NR(HIDIOCGRAWPHYS(0))) {
            ReplyString(req, facts.phys, room);
        } else if (_IOC_TYPE(command) == 'H' && _IOC_DIR(command) == _IOC_READ &&
                   _IOC_NR(command) == _IOC_NR(HIDIOCGRAWUNIQ(0))) {
            ReplyString(req, facts.uniq, room);
        } else {
            fuse_reply_err(req, ENOTTY);
        }
    }

    // Built once on first use; handlers not set here are left null in the table.
    static const fuse_lowlevel_ops* Operations() {
        static const fuse_lowlevel_ops ops = [] {
            fuse_lowlevel_ops table{};
            table.lookup = &Requests::Lookup;
            table.getattr = &Requests::GetAttr;
            table.open = &Requests::Open;
            table.release = &Requests::Release;
            table.read = &Requests::Read;
            table.write = &Requests::Write;
            table.poll = &Requests::Poll;
            table.ioctl = &Requests::Ioctl;
            return table;
        }();
        return &ops;
    }
};

// Reached only through Mount, which sets up the session before returning the object.
HidrawFiles::HidrawFiles(OutputHandler output)
    : m_output(std::move(output)) {}

// allow_other lets other users open the nodes and default_permissions has the kernel check mode
// and owner; on failure error receives the reason, nullptr is returned, and no thread is started.
std::unique_ptr<HidrawFiles> HidrawFiles::Mount(const std::filesystem::path& mountPoint,
                                                OutputHandler output, std::string* error) {
    auto files = std::unique_ptr<HidrawFiles>(new HidrawFiles(std::move(output)));
    // Other users reach the nodes only as their owner, group and mode allow, as on /dev.
    const char* argv[] = {"tavrik-hidraw-rig", "-o",
                          "allow_other,default_permissions,fsname=hidraw-rig"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char**>(argv));
    files->m_session =
        fuse_session_new(&args, Requests::Operations(), sizeof(fuse_lowlevel_ops), files.get());
    // Parsing the options may have copied the arguments into memory of the library's.
    fuse_opt_free_args(&args);
    if (files->m_session == nullptr ||
        fuse_session_mount(files->m_session, mountPoint.c_str()) != 0) {
        if (files->m_session != nullptr)
            fuse_session_destroy(std::exchange(files->m_session, nullptr));
        *error = "cannot mount the hidraw files at " + mountPoint.string() + " (FUSE)";
        return nullptr;
    }
    // The loop thread serves requests until the destructor calls fuse_session_exit.
    files->m_loop = std::thread([session = files->m_session] { fuse_session_loop(session); });
    return files;
}

// Exit and unmount make the loop return; joining before destroying the session keeps the thread
// from using a destroyed session.
HidrawFiles::~HidrawFiles() {
    if (m_session == nullptr)
        return;
    fuse_session_exit(m_session);
    fuse_session_unmount(m_session);
    m_loop.join();
    fuse_session_destroy(m_session);
}

// The inode is taken from m_nextInode under the lock, so concurrent Adds get distinct inodes.
void HidrawFiles::Add(const HidrawNodeFacts& facts) {
    auto node = std::make_shared<Node>();
    node->facts = facts;
    clock_gettime(CLOCK_REALTIME, &node->born);
    std::lock_guard lock(m_mutex);
    node->inode = m_nextInode++;
    m_nodes[node->inode] = std::move(node);
}

// Every present node with the name is marked absent; nodes without open files are erased at once
// and the rest stay until their last Release. Blocked reads get EIO and pollers are woken outside
// the lock, so a new poll sees POLLERR and POLLHUP.
void HidrawFiles::Remove(const std::string& name) {
    std::vector<fuse_req_t> failed;
    std::vector<fuse_pollhandle*> woken;
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_nodes, [&](auto& entry) {
            Node& node = *entry.second;
            if (!node.present || node.facts.name != name)
                return false;
            node.present = false;
            for (OpenFile* file : node.files) {
                for (const auto& read : file->reads)
                    failed.push_back(read.first);
                file->reads.clear();
                if (file->poll)
                    woken.push_back(std::exchange(file->poll, nullptr));
            }
            return node.files.empty();
        });
    }
    for (fuse_req_t req : failed)
        fuse_reply_err(req, EIO);
    for (fuse_pollhandle* handle : woken) {
        fuse_lowlevel_notify_poll(handle);
        fuse_pollhandle_destroy(handle);
    }
}

// Each open file of a present node with the name gets the report: its oldest parked read is
// answered, otherwise the report is queued, and it is dropped once kQueuedReports are waiting.
// Pollers are woken either way, and the replies are cut from report after the lock is released.
void HidrawFiles::Deliver(const std::string& name, std::span<const uint8_t> report) {
    std::vector<std::pair<fuse_req_t, size_t>> answered;
    std::vector<fuse_pollhandle*> woken;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [inode, node] : m_nodes) {
            if (!node->present || node->facts.name != name)
                continue;
            for (OpenFile* file : node->files) {
                if (!file->reads.empty()) {
                    answered.push_back(file->reads.front());
                    file->reads.pop_front();
                } else if (file->reports.size() < kQueuedReports) {
                    file->reports.emplace_back(report.begin(), report.end());
                }
                if (file->poll)
                    woken.push_back(std::exchange(file->poll, nullptr));
            }
        }
    }
    for (const auto& [req, size] : answered)
        fuse_reply_buf(req, reinterpret_cast<const char*>(report.data()),
                       std::min(size, report.size()));
    for (fuse_pollhandle* handle : woken) {
        fuse_lowlevel_notify_poll(handle);
        fuse_pollhandle_destroy(handle);
    }
}

} // namespace tavrik::rig
