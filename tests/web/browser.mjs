// Starting Debian's Chromium for the browser test and the benchmark, headless, with a profile of
// its own that nothing outlives, and nothing that would reach past this machine.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

/// The browser to drive: $CHROMIUM, else chromium (or chromium-browser) on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set CHROMIUM to its path');
}

/// Starts a fresh browser; `close()` ends it and removes its profile.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'spinbrawl-chromium-'));
  const args = [
    '--headless=new', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic',
    '--disable-default-apps', '--mute-audio', '--autoplay-policy=user-gesture-required',
    // WebGL on the processor where there is no GPU, as on a test machine.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.env.SPINBRAWL_BROWSER_LOG ? ['--enable-logging=stderr', '--v=0'] : []),
  ];
  // Chromium will not start as root with its sandbox; nobody else needs this.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), userDataDir: profile, args, headless: true,
    protocolTimeout: 120000, dumpio: !!process.env.SPINBRAWL_BROWSER_LOG,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// Phones and tablets the game is tried on: CSS size, device pixel ratio, touch.
export const DEVICES = {
  'phone-landscape': { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  'phone-upright': { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
};
