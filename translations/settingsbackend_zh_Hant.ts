<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ / %2$@ chars remaining</source>
            <translation>剩餘 %1$@ / %2$@ 字元</translation>
        </message>
        <message>
            <source>Zero-config cloud translation</source>
            <translation>零設定雲端翻譯</translation>
        </message>
        <message>
            <source>Sign in to translate through Veltora Cloud with automatic model routing. No API key or endpoint setup is needed.</source>
            <translation>登入後即可透過 Veltora Cloud 翻譯，並自動選擇模型，無需 API 金鑰或端點設定。</translation>
        </message>
        <message>
            <source>Use Custom API Key (BYOK)</source>
            <translation>使用自訂 API 金鑰 (BYOK)</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>登出</translation>
        </message>
        <message>
            <source>Cloud translation quota</source>
            <translation>雲端翻譯額度</translation>
        </message>
        <message>
            <source>Use Veltora Cloud</source>
            <translation>使用 Veltora Cloud</translation>
        </message>
        <message>
            <source>Switch to Custom Model (BYOK)</source>
            <translation>切換到自訂模型 (BYOK)</translation>
        </message>
        <message>
            <source>Refresh status</source>
            <translation>重新整理狀態</translation>
        </message>
        <message>
            <source>Manage account</source>
            <translation>管理帳號</translation>
        </message>
        <message>
            <source>Sign in again</source>
            <translation>重新登入</translation>
        </message>
        <message>
            <source>Credential security</source>
            <translation>憑證安全</translation>
        </message>
        <message>
            <source>Encrypted in the system keyring</source>
            <translation>加密儲存在系統金鑰圈中</translation>
        </message>
        <message>
            <source>Account session tokens, OpenAI-compatible API keys, and DeepL keys are stored in the system keyring (Secret Service) instead of plaintext preference files.</source>
            <translation>帳號工作階段權杖、OpenAI 相容 API 金鑰和 DeepL 金鑰都儲存在系統金鑰圈 (Secret Service) 中，而非明文偏好設定檔。</translation>
        </message>
        <message>
            <source>Translation style</source>
            <translation>翻譯風格</translation>
        </message>
        <message>
            <source>Glossary (valid only for LLM)</source>
            <translation>術語表（僅對 LLM 有效）</translation>
        </message>
        <message>
            <source>One line per line, format "original text = translation". Lines starting with # are ignored.</source>
            <translation>每行一條，格式為「原文 = 譯文」。以 # 開頭的行會被忽略。</translation>
        </message>
        <message>
            <source>Engine mode</source>
            <translation>引擎模式</translation>
        </message>
        <message>
            <source>Routing preset</source>
            <translation>路由預設</translation>
        </message>
        <message>
            <source>Cloud gateway URL is not configured in this build yet. You can switch to Custom Model (BYOK) anytime, or enter a staging gateway URL in Settings → Account.</source>
            <translation>此版本尚未設定雲端閘道位址。你可以隨時切換到自訂模型 (BYOK)，或在「設定 → 帳號」中填寫測試閘道位址。</translation>
        </message>
        <message>
            <source>Sign in under Settings → Account to activate Veltora Cloud, or switch to Custom Model (BYOK).</source>
            <translation>請在「設定 → 帳號」中登入以啟用 Veltora Cloud，或切換到自訂模型 (BYOK)。</translation>
        </message>
        <message>
            <source>LLM (OpenAI compatible: OpenAI / DeepSeek / Qwen / Kimi / Ollama…)</source>
            <translation>LLM（OpenAI 相容：OpenAI / DeepSeek / Qwen / Kimi / Ollama…）</translation>
        </message>
        <message>
            <source>Model</source>
            <translation>模型</translation>
        </message>
        <message>
            <source>Turn off model inference to speed up (thinking: disabled)</source>
            <translation>關閉模型推理以加速 (thinking: disabled)</translation>
        </message>
        <message>
            <source>According to actual measurements, the speed can be increased by about 3 times. If the endpoint used does not accept this parameter, it will be automatically removed and retried without manual shutdown.</source>
            <translation>實測速度可提升約 3 倍。若所用端點不接受此參數，會自動移除並重試，無需手動關閉。</translation>
        </message>
        <message>
            <source> (Native interfaces such as Ollama can be left blank)</source>
            <translation>（Ollama 等本機介面可留空）</translation>
        </message>
        <message>
            <source>Hide API key</source>
            <translation>隱藏 API 金鑰</translation>
        </message>
        <message>
            <source>Show API key</source>
            <translation>顯示 API 金鑰</translation>
        </message>
        <message>
            <source>API keys are stored encrypted in the system keyring (Secret Service).</source>
            <translation>API 金鑰加密儲存在系統金鑰圈 (Secret Service) 中。</translation>
        </message>
        <message>
            <source>The system keyring did not save the API key, so the key saved before stays in use: %1$@. Veltora Pro tries again at your next change.</source>
            <translation>系統金鑰圈未能儲存該 API 金鑰，因此仍在使用先前儲存的金鑰：%1$@。下次修改時 Veltora Pro 會再試一次。</translation>
        </message>
        <message>
            <source>Test connection and model capabilities</source>
            <translation>測試連線與模型能力</translation>
        </message>
        <message>
            <source>Model capability (actual measurement)</source>
            <translation>模型能力（實測）</translation>
        </message>
        <message>
            <source>Capabilities come from actual requests for the current interface. Hover over a failed item to see why.</source>
            <translation>能力來自對目前介面的實際請求。將指標停在失敗項目上可查看原因。</translation>
        </message>
        <message>
            <source>To be tested</source>
            <translation>待測試</translation>
        </message>
        <message>
            <source>After clicking the button above, small requests will be used to verify each item; you need to re-check after modifying the Base URL or model.</source>
            <translation>點按上方按鈕後，會用少量請求逐項驗證；修改 Base URL 或模型後需要重新檢測。</translation>
        </message>
        <message>
            <source>Text generation</source>
            <translation>文字生成</translation>
        </message>
        <message>
            <source>Visual understanding</source>
            <translation>視覺理解</translation>
        </message>
        <message>
            <source>Structured output</source>
            <translation>結構化輸出</translation>
        </message>
        <message>
            <source>Close reasoning</source>
            <translation>關閉推理</translation>
        </message>
        <message>
            <source>Testing text, visual and interface capabilities...</source>
            <translation>正在測試文字、視覺與介面能力...</translation>
        </message>
        <message>
            <source>The connection is normal · %1$@/4 capabilities confirmed</source>
            <translation>連線正常 · 已確認 %1$@/4 項能力</translation>
        </message>
        <message>
            <source>Chrome and Edge extension</source>
            <translation>Chrome 與 Edge 擴充功能</translation>
        </message>
        <message>
            <source>Load the Veltora Pro extension from the Veltora Pro web site into Chrome, Edge or Chromium, then connect it to this computer here.</source>
            <translation>從 Veltora Pro 網站將 Veltora Pro 擴充功能載入 Chrome、Edge 或 Chromium，然後在這裡將它連接到這台電腦。</translation>
        </message>
        <message>
            <source>Connect extension</source>
            <translation>連接擴充功能</translation>
        </message>
        <message>
            <source>Could not connect the extension. Install Veltora Pro in %1$@ and try again.</source>
            <translation>無法連接擴充功能。請將 Veltora Pro 安裝到 %1$@ 後重試。</translation>
        </message>
        <message>
            <source>Extension connected</source>
            <translation>擴充功能已連接</translation>
        </message>
        <message>
            <source>Relaunch</source>
            <translation>重新開啟</translation>
        </message>
        <message>
            <source>Check browser</source>
            <translation>檢查瀏覽器</translation>
        </message>
        <message>
            <source>Browser not installed</source>
            <translation>未安裝瀏覽器</translation>
        </message>
        <message>
            <source>Checking…</source>
            <translation>正在檢查…</translation>
        </message>
        <message>
            <source>Browser not checked</source>
            <translation>尚未檢查瀏覽器</translation>
        </message>
        <message>
            <source>Browser scripting ready</source>
            <translation>瀏覽器指令碼已就緒</translation>
        </message>
        <message>
            <source>Browser not running</source>
            <translation>瀏覽器未執行</translation>
        </message>
        <message>
            <source>Webpage required</source>
            <translation>需要開啟網頁</translation>
        </message>
        <message>
            <source>Browser scripting disabled</source>
            <translation>瀏覽器指令碼已停用</translation>
        </message>
        <message>
            <source>Automation permission required</source>
            <translation>需要自動化權限</translation>
        </message>
        <message>
            <source>Browser check failed</source>
            <translation>瀏覽器檢查失敗</translation>
        </message>
        <message>
            <source>Actual test support</source>
            <translation>實測支援</translation>
        </message>
        <message>
            <source>The actual test failed</source>
            <translation>實測未通過</translation>
        </message>
        <message>
            <source>Not tested yet</source>
            <translation>尚未測試</translation>
        </message>
        <message>
            <source>Veltora Pro v%1$@ is up to date.</source>
            <translation>Veltora Pro v%1$@ 已是最新版本。</translation>
        </message>
        <message>
            <source>New version v%1$@ is available.</source>
            <translation>新版本 v%1$@ 已推出。</translation>
        </message>
        <message>
            <source>New version v%1$@ is available: %2$@</source>
            <translation>新版本 v%1$@ 已推出：%2$@</translation>
        </message>
        <message>
            <source>Download v%1$@</source>
            <translation>下載 v%1$@</translation>
        </message>
        <message>
            <source>Check for updates</source>
            <translation>檢查更新</translation>
        </message>
        <message>
            <source>Software update</source>
            <translation>軟體更新</translation>
        </message>
        <message>
            <source>Check for updates automatically</source>
            <translation>自動檢查更新</translation>
        </message>
        <message>
            <source>Share anonymous usage statistics</source>
            <translation>分享匿名使用統計</translation>
        </message>
        <message>
            <source>Sends the app version, a few milestones, and crash reports. Never your text, account, or device details.</source>
            <translation>傳送 App 版本、少量使用節點與當機報告，絕不包含你的文字、帳號或裝置資訊。</translation>
        </message>
    </context>
</TS>
