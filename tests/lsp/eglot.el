;;; Emacs's eglot on tagwrt-lsp, as the README's init.el sets it up: reads
;;; the diagnostics, goes to a definition, lists the outline (imenu). Run
;;; by emacs.py in --batch, where no command loop runs: the hook that
;;; eglot-ensure leaves for after the command that opened the file is run
;;; by hand, and flymake is started by hand. Its findings go through
;;; findings.el, loaded before it.
(find-file (getenv "TAGWRT_SOURCE"))
(run-hooks 'post-command-hook)
(unless (tagwrt-wait #'eglot-current-server 20) (tagwrt-note "FAIL no server"))
(flymake-start)
(tagwrt-wait #'flymake-diagnostics 20)
(dolist (diagnostic (sort (flymake-diagnostics)
                          (lambda (a b) (< (flymake-diagnostic-beg a)
                                           (flymake-diagnostic-beg b)))))
  (tagwrt-note "diagnostic %d %s" (line-number-at-pos (flymake-diagnostic-beg diagnostic))
               (flymake-diagnostic-text diagnostic)))
;; The cursor after ">2", where Emacs puts it at the end of the line.
(goto-char (point-min))
(forward-line 1)
(end-of-line)
(xref-find-definitions (xref-backend-identifier-at-point (xref-find-backend)))
(tagwrt-note "definition 2 -> %d" (line-number-at-pos))
(dolist (kind (funcall imenu-create-index-function))
  (dolist (entry (cdr kind))
    (tagwrt-note "outline %s %s" (car kind)
                 (if (consp (cdr entry)) (concat (car entry) ": "
                                                 (mapconcat #'car (cdr entry) ", "))
                   (car entry)))))
(tagwrt-write-findings-and-exit)
