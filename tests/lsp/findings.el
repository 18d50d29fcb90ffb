;;; What the Emacs drivers share, loaded before each: waiting for the
;;; server, and the findings, each a line of TAGWRT_FINDINGS once written.
(defun tagwrt-wait (ready seconds)
  "Reads the server's messages until READY says so, or SECONDS are gone."
  (let ((until (+ (float-time) seconds)))
    (while (and (not (funcall ready)) (< (float-time) until))
      (accept-process-output nil 0.05))
    (funcall ready)))

(defvar tagwrt-findings nil)
(defun tagwrt-note (format &rest arguments)
  (push (apply #'format format arguments) tagwrt-findings))

(defun tagwrt-write-findings-and-exit ()
  (with-temp-file (getenv "TAGWRT_FINDINGS")
    (insert (mapconcat #'identity (reverse tagwrt-findings) "\n") "\n"))
  (kill-emacs 0))
