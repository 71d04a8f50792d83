// SPDX-License-Identifier: MIT
#include "server/http.h"

#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "demo/parse_number.h"
#include "rules/daily.h"

namespace server {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// What every thread of the process shares.
struct Shared {
  // RunServer fills in an empty publicUrl before it starts any other thread; nothing here writes
  // the config after that, so the threads read it without a lock.
  Config config;
  // HTTP threads reach it through Handle while the listener thread empties it through
  // ForgetRanking, so both can touch it at the same moment.
  RankingCache cache;
};

// How long a connection may take to send a request, or to take an answer.
constexpr auto ConnectionTimeout = std::chrono::seconds(20);
constexpr size_t LargestHeader = 16 * 1024;
constexpr size_t LongestProxyAddress = 64;

void Log(const std::string& line) {
  std::fprintf(stderr, "tarvanel-server: %s\n", line.c_str());
}

// This thread's connection to the database, made again after it broke.
std::unique_ptr<pqxx::connection>& ThreadDatabase() {
  // Null until the thread's first request. One connection per thread means no two threads share
  // one, and no lock is needed.
  thread_local std::unique_ptr<pqxx::connection> db;
  return db;
}

// Runs the request to its end on the calling HTTP thread, so a slow query occupies one of the
// configured threads. A standard exception becomes a 503 here instead of escaping into io.run().
Answer Answered(Shared& shared, const Request& request) {
  std::unique_ptr<pqxx::connection>& db = ThreadDatabase();
  try {
    if (!db || !db->is_open())
      db = std::make_unique<pqxx::connection>(shared.config.database);
    Answer answer = Handle(shared.config, shared.cache, *db, request);
    if (request.method == "POST")
      Log("submission from " + request.address + ": " + std::to_string(answer.status) + " " +
          answer.body);
    return answer;
  } catch (const std::exception& e) {
    // Dropped whatever the exception was, so that this thread's next request opens a fresh
    // connection. The failed request itself is not tried again.
    db.reset();
    Log(std::string("answering ") + request.method + " " + request.target.substr(0, 80) + ": " +
        e.what());
    return Answer{503, "application/json", R"({"error":"the database is not answering"})", ""};
  }
}

// One client connection. The handler of the pending read or write holds the shared_ptr, so the
// session lives as long as an operation is pending, and its socket closes when the last handler
// lets go.
struct Session {
  explicit Session(tcp::socket socket, Shared& s) : stream(std::move(socket)), shared(s) {}
  beast::tcp_stream stream;
  // Outlives a single request: bytes read beyond the end of one belong to the next and wait here.
  beast::flat_buffer buffer;
  // A parser takes one message only, so each request gets a new one in place.
  std::optional<http::request_parser<http::string_body>> parser;
  // Kept in the session because async_write refers to it until the write completes.
  http::response<http::string_body> response;
  Shared& shared;
};

void ReadRequest(const std::shared_ptr<Session>& session);

// Ends only the sending side; the socket itself closes with the session. An error is ignored
// because the client may already be gone.
void Close(const std::shared_ptr<Session>& session) {
  beast::error_code ignored;
  session->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

void Send(const std::shared_ptr<Session>& session, const Answer& answer, unsigned version,
          bool keepAlive) {
  http::response<http::string_body>& response = session->response;
  // Clears the fields of the previous answer on a kept connection, such as its Location.
  response = {};
  response.version(version);
  response.result(static_cast<http::status>(answer.status));
  response.set(http::field::server, "tarvanel-server");
  response.set(http::field::content_type, answer.contentType);
  response.set(http::field::cache_control, "no-store");
  // The game's page may live on any site: it sends no cookie, and nothing here
  // depends on who asks.
  response.set(http::field::access_control_allow_origin, "*");
  // The headers a browser looks for in the answer to a CORS preflight; it may remember them for
  // 86400 seconds, a day.
  if (answer.status == 204) {
    response.set(http::field::access_control_allow_methods, "GET, POST");
    response.set(http::field::access_control_allow_headers, "Content-Type");
    response.set(http::field::access_control_max_age, "86400");
  }
  if (!answer.location.empty())
    response.set(http::field::location, answer.location);
  // Needs the version set above: HTTP/1.1 keeps a connection by default, while 1.0 has to say so
  // in a header.
  response.keep_alive(keepAlive);
  response.body() = answer.body;
  // Derives Content-Length from the body, so it has to follow the body's assignment.
  response.prepare_payload();
  session->stream.expires_after(ConnectionTimeout);
  http::async_write(session->stream, response, [session, keepAlive](beast::error_code ec, size_t) {
    if (ec)
      return;
    if (keepAlive)
      ReadRequest(session);
    else
      Close(session);
  });
}

// The peer's address, or X-Real-IP when a proxy is configured and the peer is on loopback. Any
// client can write that header, so from elsewhere it is not read. An empty value, or one over 64
// characters, leaves the peer's address.
std::string ClientAddress(const Session& session, const http::request<http::string_body>& req) {
  beast::error_code ec;
  const tcp::endpoint peer = session.stream.socket().remote_endpoint(ec);
  std::string address = ec ? std::string("unknown") : peer.address().to_string();
  if (session.shared.config.proxy && !ec && peer.address().is_loopback()) {
    const auto forwarded = req.find("X-Real-IP");
    if (forwarded != req.end() && !forwarded->value().empty() &&
        forwarded->value().size() <= LongestProxyAddress)
      address = std::string(forwarded->value());
  }
  return address;
}

void OnRequest(const std::shared_ptr<Session>& session, beast::error_code ec) {
  // The connection ended or ran out of time, so there is no request to answer.
  if (ec == http::error::end_of_stream || ec == net::error::operation_aborted ||
      ec == beast::error::timeout || ec == net::error::eof || ec == net::error::connection_reset)
    return Close(session);
  // The rest of an oversized request is still unread in the stream, so the connection cannot be
  // kept for another. 11 stands for HTTP/1.1.
  if (ec == http::error::body_limit)
    return Send(session, BadRequest("the body is over 64 KB"), 11, false);
  if (ec == http::error::header_limit)
    return Send(session, BadRequest("the header is over 16 KB"), 11, false);
  if (ec)
    return Send(session, BadRequest("this is not a request HTTP/1.1 can read"), 11, false);
  // Refers into the parser, which the next ReadRequest replaces; the Request below takes copies.
  const http::request<http::string_body>& req = session->parser->get();
  Request request;
  request.method = std::string(req.method_string());
  request.target = std::string(req.target());
  request.body = req.body();
  request.address = ClientAddress(*session, req);
  const auto accept = req.find(http::field::accept);
  request.wantsHtml =
      accept != req.end() && accept->value().find("text/html") != beast::string_view::npos;
  const Answer answer = Answered(session->shared, request);
  Send(session, answer, req.version(), req.keep_alive());
}

// Starts the cycle of a connection: read, OnRequest, Send, and back here if it is kept alive. The
// limits are set on each new parser before the read begins.
void ReadRequest(const std::shared_ptr<Session>& session) {
  session->parser.emplace();
  session->parser->body_limit(LargestBody);
  session->parser->header_limit(LargestHeader);
  session->stream.expires_after(ConnectionTimeout);
  http::async_read(session->stream, session->buffer, *session->parser,
                   [session](beast::error_code ec, size_t) { OnRequest(session, ec); });
}

void Accept(tcp::acceptor& acceptor, Shared& shared) {
  // Each connection gets a strand of its own: its handlers never run at once, though several
  // threads run the context, so a Session needs no lock.
  acceptor.async_accept(net::make_strand(acceptor.get_executor()),
                        [&acceptor, &shared](beast::error_code ec, tcp::socket socket) {
                          if (!ec)
                            ReadRequest(std::make_shared<Session>(std::move(socket), shared));
                          // Armed again after a failed accept too, or one error would end the
                          // listening.
                          Accept(acceptor, shared);
                        });
}

// Notices on one channel of the database, handed to a function.
struct Notices : pqxx::notification_receiver {
  Notices(pqxx::connection& db, const std::string& channel,
          std::function<void(const std::string&)> f)
      : pqxx::notification_receiver(db, channel), heard(std::move(f)) {}
  void operator()(const std::string& payload, int) override { heard(payload); }
  std::function<void(const std::string&)> heard;
};

// Forgets a day's ranking whenever any process on the database verified a
// result of it; after a lost connection, forgets every day's.
void ListenForRankings(Shared* shared) {
  for (;;) {
    try {
      pqxx::connection db(shared->config.database);
      Notices notices(db, RankingChannel, [shared](const std::string& payload) {
        int32_t day = -1;
        // A payload that is no number gives -1, which forgets every day rather than leave a stale
        // one.
        ForgetRanking(shared->cache, ParseNumber(payload, &day) ? day : -1);
      });
      // Notices sent before the line above began listening were not heard, so the cache is emptied
      // after it; the other order would leave a gap.
      ForgetRanking(shared->cache, -1);
      for (;;) db.await_notification(5, 0);
    } catch (const std::exception& e) {
      Log(std::string("listening for rankings: ") + e.what());
      ForgetRanking(shared->cache, -1);
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
}

// Tests: the worker holds the row it took without end, once its id is noted.
void HoldTaken(int64_t id, const void* context) {
  const std::string& file = *static_cast<const std::string*>(context);
  {
    // The inner block closes the file before the endless sleep; appending keeps the ids other
    // workers noted.
    std::ofstream out(file, std::ios::app);
    out << id << std::endl;
  }
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// One worker thread: it empties the queue, then waits for a notice, and starts over with new
// connections after an exception.
void Work(const Shared* shared, int number) {
  const Config& config = shared->config;
  for (;;) {
    try {
      pqxx::connection db(config.database);
      pqxx::connection attempts(config.database);
      // The function is empty because the notice only has to wake the wait below.
      Notices woken(db, SubmittedChannel, [](const std::string&) {});
      for (;;) {
        std::string note;
        while (VerifyNext(db, attempts, config.holdTaken.empty() ? nullptr : HoldTaken,
                          &config.holdTaken, &note))
          Log(note);
        // Waits a second at most, so a row whose notice was missed is still found by the next
        // round.
        db.await_notification(1, 0);
      }
    } catch (const std::exception& e) {
      Log("worker " + std::to_string(number) + ": " + e.what());
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
}

}  // namespace

int RunServer(Config config) {
  // The detached threads keep plain pointers to this; it is never destroyed under them, since
  // after they start the function leaves through _exit.
  auto shared = std::make_unique<Shared>();
  shared->config = std::move(config);
  Config& c = shared->config;
  try {
    pqxx::connection db(c.database);
    const int applied = Migrate(db);
    if (applied > 0)
      Log("applied " + std::to_string(applied) + " migration(s); the schema is at version " +
          std::to_string(Migrations().size()));
  } catch (const std::exception& e) {
    Log(std::string("cannot reach or prepare the database: ") + e.what());
    return 1;
  }
  net::io_context io(c.threads);
  tcp::acceptor acceptor(io);
  try {
    const tcp::endpoint endpoint(net::ip::make_address(c.address), c.port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(net::socket_base::max_listen_connections);
  } catch (const std::exception& e) {
    Log("cannot listen on " + c.address + ":" + std::to_string(c.port) + ": " + e.what());
    return 1;
  }
  // Asked of the socket because port 0 lets the system choose; the printed URL needs the real
  // number.
  const tcp::endpoint bound = acceptor.local_endpoint();
  const std::string host = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                   : bound.address().to_string();
  const std::string url = "http://" + host + ":" + std::to_string(bound.port());
  if (c.publicUrl.empty())
    c.publicUrl = url;
  std::printf("%s\n", url.c_str());
  // Stdout into a pipe is buffered, and a program waiting for this line would not see it
  // otherwise.
  std::fflush(stdout);
  Log("listening on " + url + " with " + std::to_string(c.workers) + " worker(s)" +
      (c.today >= 0 ? ", today pinned to " + DateText(c.today) : std::string()));

  if (geteuid() == 0)
    Log("running as root: it needs no privilege, run it as a user of its own");
  std::thread(ListenForRankings, shared.get()).detach();
  for (int i = 0; i < c.workers; ++i) std::thread(Work, shared.get(), i + 1).detach();

  net::signal_set signals(io, SIGINT, SIGTERM);
  signals.async_wait([&io](beast::error_code, int) { io.stop(); });
  Accept(acceptor, *shared);
  std::vector<std::thread> threads;
  // The main thread runs the context too, so 4 threads means 3 started here.
  for (int i = 1; i < c.threads; ++i) threads.emplace_back([&io] { io.run(); });
  io.run();
  for (std::thread& t : threads) t.join();
  Log("stopped");
  // The workers' transactions end with the process: a row held is taken again.
  std::fflush(stderr);
  // Skips destructors, which would pull shared data from under the detached threads. It does not
  // flush stdio either, hence the flush above.
  _exit(0);
}

}  // namespace server
