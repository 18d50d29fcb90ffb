;;; Emacs's lsp-mode on tagwrt-lsp, as the README registers it: reads the
;;; diagnostics and goes to a definition. Run by emacs.py in --batch, where
;;; the hook lsp leaves for after the command that opened the file is run
;;; by hand; the project root is taken as lsp-mode guesses it, where an
;;; editor would ask once. Each finding is a line of TAGWRT_FINDINGS.
(defun tagwrt-wait (ready seconds)
  "Reads the server's messages until READY says so, or SECONDS are gone."
  (let ((until (+ (float-time) seconds)))
    (while (and (not (funcall ready)) (< (float-time) until))
      (accept-process-output nil 0.05))
    (funcall ready)))

(defvar tagwrt-findings nil)
(defun tagwrt-note (format &rest arguments)
  (push (apply #'format format arguments) tagwrt-findings))

(setq lsp-auto-guess-root t
      lsp-modeline-workspace-status-enable nil
      lsp-headerline-breadcrumb-enable nil)
(find-file (getenv "TAGWRT_SOURCE"))
(run-hooks 'post-command-hook)
(unless (tagwrt-wait #'lsp-workspaces 20) (tagwrt-note "FAIL no workspace"))
(tagwrt-wait (lambda () (> (hash-table-count (lsp-diagnostics t)) 0)) 20)
(let (lines)
  (maphash (lambda (_file diagnostics)
             (dolist (diagnostic diagnostics)
               (push (format "diagnostic %d %s"
                             (1+ (gethash "line" (gethash "start" (gethash "range" diagnostic))))
                             (gethash "message" diagnostic))
                     lines)))
           (lsp-diagnostics t))
  (dolist (line (sort lines #'string<)) (tagwrt-note "%s" line)))
(goto-char (point-min))
(forward-line 1)
(end-of-line)
(lsp-find-definition)
(tagwrt-note "definition 2 -> %d" (line-number-at-pos))
(with-temp-file (getenv "TAGWRT_FINDINGS")
  (insert (mapconcat #'identity (reverse tagwrt-findings) "\n") "\n"))
(kill-emacs 0)
