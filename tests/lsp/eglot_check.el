;;; Emacs with eglot (Debian's elpa-eglot on Emacs 28, built in from 29)
;;; and the users' README's recipe for vorplex-lsp, word for word, between
;;; the markers: the faulty drawing opened, and flymake's diagnostics
;;; written to $OUT, one a line.
(package-initialize)
(require 'eglot)
;; recipe
(define-derived-mode vorplex-mode prog-mode "vorplex")
(add-to-list 'auto-mode-alist '("\\.vorplex\\'" . vorplex-mode))
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs '(vorplex-mode "vorplex-lsp" "--stdio")))
(add-hook 'vorplex-mode-hook #'eglot-ensure)
;; end of the recipe

(find-file "faulty.vorplex")
;; eglot-ensure connects after the next command; batch Emacs runs none.
(run-hooks 'post-command-hook)
(let ((waited 0))
  (while (and (< waited 200) (< (length (flymake-diagnostics)) 2))
    (accept-process-output nil 0.05)
    (setq waited (1+ waited))))
(let ((lines
       (mapcar (lambda (d)
                 (format "%d:%d %s %s\n"
                         (line-number-at-pos (flymake-diagnostic-beg d))
                         (save-excursion (goto-char (flymake-diagnostic-beg d)) (current-column))
                         (flymake-diagnostic-type d) (flymake-diagnostic-text d)))
               (sort (flymake-diagnostics)
                     (lambda (a b) (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b)))))))
  (with-temp-file (getenv "OUT") (apply #'insert lines)))
(kill-emacs 0)
