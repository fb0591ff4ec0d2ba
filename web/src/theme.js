// Light or dark: the system's choice (prefers-color-scheme, in page.css)
// until the theme button picks one, which this browser then keeps.

const kKey = 'vorplex-playground-theme';
const kNext = { system: 'light', light: 'dark', dark: 'system' };

function stored() {
  try {
    const value = localStorage.getItem(kKey);
    return value in kNext ? value : 'system';
  } catch {
    return 'system';  // storage refused (a private window, a policy)
  }
}

export function setUpTheme(button) {
  let theme = stored();
  const apply = () => {
    if (theme === 'system') delete document.documentElement.dataset.theme;
    else document.documentElement.dataset.theme = theme;
    button.textContent = `Theme: ${theme}`;
  };
  apply();
  button.addEventListener('click', () => {
    theme = kNext[theme];
    apply();
    try {
      if (theme === 'system') localStorage.removeItem(kKey);
      else localStorage.setItem(kKey, theme);
    } catch {
      // Not kept: the choice holds for this visit.
    }
  });
}

// True when the page is shown dark, by the button or by the system.
export function isDark() {
  const theme = document.documentElement.dataset.theme;
  if (theme) return theme === 'dark';
  return window.matchMedia('(prefers-color-scheme: dark)').matches;
}
