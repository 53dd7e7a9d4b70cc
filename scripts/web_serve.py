#!/usr/bin/env python3
"""Serves the browser build's site (build-web/site/) on a loopback port,
sending a file's pre-compressed .br or .gz sibling to a browser that
accepts it, with the types the site needs (WebAssembly, the manifest).

  python3 scripts/web_serve.py DIR PORT
"""
import http.server
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.js': 'text/javascript',
         '.pack': 'application/octet-stream', '.mp3': 'audio/mpeg', '.ttf': 'font/ttf'}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepts = self.headers.get('Accept-Encoding', '')
        for ext, name in (('.br', 'br'), ('.gz', 'gzip')):
            if name in accepts and os.path.isfile(path + ext):
                f = open(path + ext, 'rb')
                self.send_response(200)
                self.send_header('Content-Type', self.guess_type(path))
                self.send_header('Content-Encoding', name)
                self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
                self.send_header('Vary', 'Accept-Encoding')
                self.end_headers()
                return f
        return super().send_head()


if __name__ == '__main__':
    os.chdir(sys.argv[1])
    http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[2])), Handler).serve_forever()
