/*
 * Runs downloads on a small pool of threads and hands their answers to the main thread. Get and
 * GetImage build a Job that Pool queues; a worker takes it, Perform checks the address and runs
 * the curl transfer, and Deliver posts the answer, decoding a picture beforehand on the worker. A
 * flag shared by pool, transfer and posted answer carries cancellation, and a generation number
 * marks answers from before a Stop as stale. One mutex guards the pool's queue, maps and counters;
 * transfers, decoding and callbacks run outside it.
 */
#include "platform/services/http/Http.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/http/CurlUrl.hpp"
#include "platform/services/http/ImageDecode.hpp"

namespace engine {
namespace {

// One of done and imageDone is set, and Deliver chooses its path by testing done. The cancelled
// flag has shared ownership because Cancel drops the pool's entries while a worker or a posted
// answer may still read it.
struct Job {
  HttpRequestId id = 0;
  std::string url;
  HttpOptions options;
  Http::Done done;
  Http::ImageDone imageDone;
  std::shared_ptr<std::atomic<bool>> cancelled;
  std::uint64_t generation = 0;
};

// What the worker hands to the main thread for an image request.
struct ImageOutcome {
  HttpResult http;
  std::optional<DecodedImage> pixels;
};

class Pool {
 public:
  Pool() { MainThreadQueue::Main(); }  // made first, so it outlives the workers' last posts
  ~Pool() { Stop(); }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  HttpRequestId Add(Job job) {
    std::lock_guard lock(mutex_);
    job.id = nextId_++;
    job.cancelled = std::make_shared<std::atomic<bool>>(false);
    job.generation = generation_;
    // The two maps end at different times: live_ when the worker is through with the job,
    // unanswered_ when the answer is about to run. A finished transfer whose answer still waits in
    // the main queue can therefore be cancelled.
    live_[job.id] = job.cancelled;
    unanswered_[job.id] = job.cancelled;
    const HttpRequestId id = job.id;
    queue_.push_back(std::move(job));
    // Threads start on demand, when no worker is idle and the limit is not reached. With four busy
    // workers a fifth job stays queued until one of them comes back for it.
    if (idle_ == 0 && workers_.size() < Http::kWorkers) workers_.emplace_back([this] { Work(); });
    wake_.notify_one();
    return id;
  }

  // Works at every stage: a queued job is removed here, a running transfer sees the flag in
  // Progress, and a posted answer sees it just before its callback. An unknown or already answered
  // id changes nothing.
  void Cancel(HttpRequestId id) {
    std::lock_guard lock(mutex_);
    if (auto it = unanswered_.find(id); it != unanswered_.end()) {
      it->second->store(true);
      unanswered_.erase(it);
    }
    live_.erase(id);
    std::erase_if(queue_, [id](const Job& job) { return job.id == id; });
  }

  void Stop() {
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      for (auto& [id, flag] : unanswered_) flag->store(true);
      live_.clear();
      unanswered_.clear();
      queue_.clear();
      // An answer posted under generation 1 finds 2 in Answering() and is dropped.
      ++generation_;
      workers.swap(workers_);
      wake_.notify_all();
    }
    // Joined without the lock, since workers need the mutex to leave their wait and to call
    // Finish; holding it here would deadlock.
    for (auto& worker : workers) worker.join();
    std::lock_guard lock(mutex_);
    // Cleared only after the joins, or a worker could miss the stop and wait forever. The thread
    // list is empty by now, so the next Add starts a new worker.
    stopping_ = false;
    idle_ = 0;
  }

  // On the main thread, as the answer is about to run: false when it is no longer wanted.
  bool Answering(HttpRequestId id, std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    unanswered_.erase(id);
    return generation == generation_;
  }

  std::size_t Active() const {
    std::lock_guard lock(mutex_);
    return live_.size();
  }

  std::size_t Workers() const {
    std::lock_guard lock(mutex_);
    return workers_.size();
  }

 private:
  void Work();
  void Finish(HttpRequestId id) {
    std::lock_guard lock(mutex_);
    live_.erase(id);
  }

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> workers_;
  std::map<HttpRequestId, std::shared_ptr<std::atomic<bool>>> live_;        // queued or running
  std::map<HttpRequestId, std::shared_ptr<std::atomic<bool>>> unanswered_;  // until the answer runs
  std::size_t idle_ = 0;
  bool stopping_ = false;
  std::uint64_t generation_ = 1;
  HttpRequestId nextId_ = 1;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

// Add calls this before it queues anything, so curl's global set-up is complete before the first
// worker makes a handle.
void Prepare() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    Engine::AtEveryShutdown([] { Http::Shutdown(); });
  });
}

// The slash counts as unreserved so that FileUrl keeps the path's separators.
bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

std::string FileUrl(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path.string()) {
    if (Unreserved(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// Compares whole path components, so "/data/maps2" is not inside "/data/maps" although the text
// starts the same. The root counts as inside itself. Both paths must already be canonical, as ".."
// is not resolved here.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the trailing slash of a folder
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

struct Parsed {
  std::string scheme;
  std::string fetchUrl;  // what curl is given
};

// Checks the address before any transfer; fills `result` and returns nullopt when it is refused.
std::optional<Parsed> Check(const std::string& url, const HttpOptions& options, HttpResult& result) {
  auto refuse = [&result](HttpStatus status, std::string why) {
    result.status = status;
    result.error = std::move(why);
    return std::nullopt;
  };
  // An embedded NUL is refused because c_str() would end there and curl would check a shorter
  // address than the caller gave.
  if (url.empty() || url.find('\0') != std::string::npos) return refuse(HttpStatus::BadUrl, "not a URL");
  CurlUrlHandle handle(curl_url(), curl_url_cleanup);
  // The flag lets schemes unknown to curl parse, so they reach the ProtocolNotAllowed answer below
  // instead of counting as a bad URL.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return refuse(HttpStatus::BadUrl, "not a URL: " + url);
  Parsed parsed;
  parsed.scheme = UrlScheme(handle.get());
  if (parsed.scheme == "http" || parsed.scheme == "https") {
    if (UrlPart(handle.get(), CURLUPART_HOST).empty()) return refuse(HttpStatus::BadUrl, "no host in " + url);
    parsed.fetchUrl = url;
    return parsed;
  }
  if (parsed.scheme != "file") return refuse(HttpStatus::ProtocolNotAllowed, "not an http, https or file URL: " + url);
  if (options.fileRoot.empty()) return refuse(HttpStatus::ProtocolNotAllowed, "no file may be read here: " + url);
  const std::string host = UrlPart(handle.get(), CURLUPART_HOST);
  if (!host.empty() && host != "localhost") return refuse(HttpStatus::BadUrl, "a file URL on another host: " + url);
  // Decoded before the folder check, so "%2e%2e" is treated as the ".." it stands for.
  const std::string path = UrlPart(handle.get(), CURLUPART_PATH, CURLU_URLDECODE);
  if (path.empty() || path.find('\0') != std::string::npos) return refuse(HttpStatus::BadUrl, "not a URL: " + url);
  std::error_code ec;
  // Resolves links and ".." in both paths, so Inside compares real locations. The weak form
  // accepts a file that does not exist, which then gets NotFound below.
  const auto root = std::filesystem::weakly_canonical(options.fileRoot, ec);
  if (ec) return refuse(HttpStatus::NotFound, "no folder " + options.fileRoot.string());
  const auto file = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec || !Inside(root, file)) return refuse(HttpStatus::OutsideFolder, "outside " + root.string() + ": " + url);
  if (!std::filesystem::is_regular_file(file, ec)) return refuse(HttpStatus::NotFound, "no file " + file.string());
  // Built from the checked path, not from the caller's URL, so curl is given the location that
  // passed.
  parsed.fetchUrl = FileUrl(file);
  return parsed;
}

// Shared with curl's callbacks for one transfer. The pointers lead to Perform's result and to the
// job's flag, which both outlive curl_easy_perform.
struct Transfer {
  std::string* body;
  std::size_t cap;
  bool overCap = false;
  const std::atomic<bool>* cancelled;
};

// Returning less than it was given makes curl abort. With a cap of 10 and 8 bytes held, 3 more
// would make 11 and are refused, while 2 more fit exactly. overCap tells Perform why the transfer
// ended.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t.body->size() + n > t.cap) {
    t.overCap = true;
    return 0;
  }
  t.body->append(data, n);
  return n;
}

// A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

HttpStatus StatusOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpStatus::Ok;
    case CURLE_URL_MALFORMAT:
      return HttpStatus::BadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpStatus::ProtocolNotAllowed;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpStatus::Timeout;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpStatus::TooLarge;
    case CURLE_PARTIAL_FILE:
      return HttpStatus::Truncated;
    case CURLE_PEER_FAILED_VERIFICATION:
      return HttpStatus::CertificateRefused;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpStatus::TooManyRedirects;
    case CURLE_FILE_COULDNT_READ_FILE:
      return HttpStatus::NotFound;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
      return HttpStatus::ConnectionFailed;
    default:
      return HttpStatus::Failed;
  }
}

// Rounds to the nearest millisecond: 0.0015 s gives 2. Zero, negative and tiny values give 0,
// which curl takes as no limit for the whole transfer and as its own default for connecting.
long Milliseconds(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000 + 0.5) : 0; }

HttpResult Perform(const Job& job) {
  HttpResult result;
  result.url = job.url;
  const auto parsed = Check(job.url, job.options, result);
  if (!parsed) return result;

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "no transfer could be made";
    return result;
  }
  Transfer transfer{&result.body, job.options.maxBytes, false, job.cancelled.get()};
  char errors[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, parsed->fetchUrl.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Leaves out "file", so a web server cannot redirect to a local file that Check has not seen.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, job.options.maxRedirects > 0 ? 1L : 0L);
  // Clamped because curl takes -1 as unlimited redirects.
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, job.options.maxRedirects)));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!job.options.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, job.options.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(job.options.connectTimeoutSeconds));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Milliseconds(job.options.timeoutSeconds));
  // Refuses early when the length is announced; Receive also catches bodies whose length is not
  // known beforehand.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBytes));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we are one thread of many
  curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Dirtline/" DIRTLINE_VERSION);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // Curl calls Progress only with this set to 0, so cancelling a running transfer depends on it.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);

  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.httpCode);
  if (code != CURLE_OK) {
    // overCap is tested first because curl reports the short count from Receive as a write error,
    // which StatusOf would turn into Failed.
    result.status = transfer.overCap                    ? HttpStatus::TooLarge
                    : code == CURLE_ABORTED_BY_CALLBACK ? HttpStatus::Failed
                                                        : StatusOf(code);
    result.error = transfer.overCap ? "more than " + std::to_string(job.options.maxBytes) + " bytes"
                   : errors[0]      ? std::string(errors)
                                    : std::string(curl_easy_strerror(code));
    result.body.clear();
    return result;
  }
  // Curl returns CURLE_OK for a 404 or 500 page too, so web answers need this check. A file URL
  // has code 0 and must skip it.
  const bool web = parsed->scheme != "file";
  if (web && (result.httpCode < 200 || result.httpCode > 299)) {
    result.status = result.httpCode == 404 || result.httpCode == 410 ? HttpStatus::NotFound : HttpStatus::HttpError;
    result.error = "HTTP " + std::to_string(result.httpCode);
    result.body.clear();
    return result;
  }
  result.status = HttpStatus::Ok;
  return result;
}

void Deliver(Job& job, HttpResult result) {
  if (job.cancelled->load()) return;
  // Captures copies because the job is gone by the time the main thread gets here. Answering()
  // stands first so that the unanswered_ entry is removed even for a cancelled request.
  auto delivered = [id = job.id, generation = job.generation, cancelled = job.cancelled] {
    return ThePool().Answering(id, generation) && !cancelled->load();
  };
  if (job.done) {
    MainThreadQueue::Main().Post([delivered, done = std::move(job.done), result = std::move(result)]() mutable {
      if (delivered()) done(std::move(result));
    });
    return;
  }
  ImageOutcome outcome{std::move(result), std::nullopt};
  if (outcome.http.ok()) {
    std::string why;
    // Decoded on the worker to keep that time off the main thread; only the texture is created
    // there.
    outcome.pixels = DecodeImage(outcome.http.body, job.options.maxImageSide, why);
    if (!outcome.pixels) {
      outcome.http.status = HttpStatus::NotAnImage;
      outcome.http.error = why;
    }
  }
  MainThreadQueue::Main().Post(
      [delivered, done = std::move(job.imageDone), outcome = std::make_shared<ImageOutcome>(std::move(outcome))] {
        if (!delivered()) return;
        HttpImageResult image{std::move(outcome->http), nullptr};
        if (outcome->pixels)
          image.texture = Texture::Create(outcome->pixels->width, outcome->pixels->height,
                                          std::move(outcome->pixels->rgba), FilterMode::Bilinear, image.http.url);
        done(std::move(image));
      });
}

void Pool::Work() {
  // Its destructor runs as the thread leaves Work, after the last decode.
  struct EndDecoding {
    ~EndDecoding() { EndImageDecodingOnThisThread(); }
  } endDecoding;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      // Stopping is tested before the queue is touched, as Stop() has emptied it.
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Cancel may have come after the job left the queue. Finish runs either way, so Active() goes
    // down for skipped jobs too.
    if (!job.cancelled->load()) Deliver(job, Perform(job));
    Finish(job.id);
  }
}

HttpRequestId Add(std::string url, HttpOptions options, Http::Done done, Http::ImageDone imageDone) {
  Prepare();
  Job job;
  job.url = std::move(url);
  job.options = std::move(options);
  job.done = std::move(done);
  job.imageDone = std::move(imageDone);
  return ThePool().Add(std::move(job));
}

}  // namespace

const char* HttpStatusName(HttpStatus status) {
  switch (status) {
    case HttpStatus::Ok:
      return "ok";
    case HttpStatus::BadUrl:
      return "bad URL";
    case HttpStatus::ProtocolNotAllowed:
      return "protocol not allowed";
    case HttpStatus::OutsideFolder:
      return "outside the folder";
    case HttpStatus::NotFound:
      return "not found";
    case HttpStatus::HttpError:
      return "HTTP error";
    case HttpStatus::Timeout:
      return "timed out";
    case HttpStatus::TooLarge:
      return "too large";
    case HttpStatus::Truncated:
      return "truncated";
    case HttpStatus::CertificateRefused:
      return "certificate refused";
    case HttpStatus::TooManyRedirects:
      return "too many redirects";
    case HttpStatus::ConnectionFailed:
      return "connection failed";
    case HttpStatus::NotAnImage:
      return "not an image";
    case HttpStatus::Failed:
      return "failed";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

HttpRequestId Http::Get(std::string url, HttpOptions options, Done done) {
  // An empty callback is replaced by one that does nothing, since Deliver would take a null done
  // for an image request.
  return Add(std::move(url), std::move(options), done ? std::move(done) : Done([](HttpResult) {}), nullptr);
}

HttpRequestId Http::GetImage(std::string url, HttpOptions options, ImageDone done) {
  // Runs on the caller's thread before the job is queued, so the decoders are loaded before a
  // worker needs them.
  PrepareImageDecoding();
  return Add(std::move(url), std::move(options), nullptr, done ? std::move(done) : ImageDone([](HttpImageResult) {}));
}

void Http::Cancel(HttpRequestId id) { ThePool().Cancel(id); }
void Http::Shutdown() { ThePool().Stop(); }
std::size_t Http::Active() { return ThePool().Active(); }
std::size_t Http::Workers() { return ThePool().Workers(); }

}  // namespace engine
