;;; Emacs's lsp-mode on tagwrt-lsp, as the README registers it: reads the
;;; diagnostics and goes to a definition. Run by emacs.py in --batch, where
;;; the hook lsp leaves for after the command that opened the file is run
;;; by hand; the project root is taken as lsp-mode guesses it, where an
;;; editor would ask once. Its findings go through findings.el, loaded
;;; before it.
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
(tagwrt-write-findings-and-exit)
