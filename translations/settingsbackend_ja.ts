<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ / %2$@ chars remaining</source>
            <translation>残り %1$@ / %2$@ 文字</translation>
        </message>
        <message>
            <source>Zero-config cloud translation</source>
            <translation>設定不要のクラウド翻訳</translation>
        </message>
        <message>
            <source>Sign in to translate through Veltora Cloud with automatic model routing. No API key or endpoint setup is needed.</source>
            <translation>サインインすると、モデルを自動で選ぶ Veltora Cloud で翻訳できます。API キーやエンドポイントの設定は不要です。</translation>
        </message>
        <message>
            <source>Use Custom API Key (BYOK)</source>
            <translation>独自の API キーを使う (BYOK)</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>サインアウト</translation>
        </message>
        <message>
            <source>Cloud translation quota</source>
            <translation>クラウド翻訳の利用枠</translation>
        </message>
        <message>
            <source>Use Veltora Cloud</source>
            <translation>Veltora Cloud を使う</translation>
        </message>
        <message>
            <source>Switch to Custom Model (BYOK)</source>
            <translation>カスタムモデルに切り替え (BYOK)</translation>
        </message>
        <message>
            <source>Refresh status</source>
            <translation>状態を更新</translation>
        </message>
        <message>
            <source>Manage account</source>
            <translation>アカウントを管理</translation>
        </message>
        <message>
            <source>Sign in again</source>
            <translation>もう一度サインイン</translation>
        </message>
        <message>
            <source>Credential security</source>
            <translation>認証情報のセキュリティ</translation>
        </message>
        <message>
            <source>Encrypted in the system keyring</source>
            <translation>システムのキーリングに暗号化して保存</translation>
        </message>
        <message>
            <source>Account session tokens, OpenAI-compatible API keys, and DeepL keys are stored in the system keyring (Secret Service) instead of plaintext preference files.</source>
            <translation>アカウントのセッショントークン、OpenAI 互換 API キー、DeepL キーは、平文の設定ファイルではなくシステムのキーリング (Secret Service) に保存されます。</translation>
        </message>
        <message>
            <source>Translation style</source>
            <translation>翻訳スタイル</translation>
        </message>
        <message>
            <source>Glossary (valid only for LLM)</source>
            <translation>用語集（LLM のみ有効）</translation>
        </message>
        <message>
            <source>One line per line, format "original text = translation". Lines starting with # are ignored.</source>
            <translation>1 行に 1 件、「原文 = 訳文」の形式で入力します。# で始まる行は無視されます。</translation>
        </message>
        <message>
            <source>Engine mode</source>
            <translation>エンジンモード</translation>
        </message>
        <message>
            <source>Routing preset</source>
            <translation>ルーティングのプリセット</translation>
        </message>
        <message>
            <source>Cloud gateway URL is not configured in this build yet. You can switch to Custom Model (BYOK) anytime, or enter a staging gateway URL in Settings → Account.</source>
            <translation>このビルドにはクラウドゲートウェイの URL がまだ設定されていません。いつでもカスタムモデル (BYOK) に切り替えるか、「設定 → アカウント」でステージング用のゲートウェイ URL を入力できます。</translation>
        </message>
        <message>
            <source>Sign in under Settings → Account to activate Veltora Cloud, or switch to Custom Model (BYOK).</source>
            <translation>「設定 → アカウント」でサインインして Veltora Cloud を有効にするか、カスタムモデル (BYOK) に切り替えてください。</translation>
        </message>
        <message>
            <source>LLM (OpenAI compatible: OpenAI / DeepSeek / Qwen / Kimi / Ollama…)</source>
            <translation>LLM（OpenAI 互換：OpenAI / DeepSeek / Qwen / Kimi / Ollama…）</translation>
        </message>
        <message>
            <source>Model</source>
            <translation>モデル</translation>
        </message>
        <message>
            <source>Turn off model inference to speed up (thinking: disabled)</source>
            <translation>モデルの推論をオフにして高速化 (thinking: disabled)</translation>
        </message>
        <message>
            <source>According to actual measurements, the speed can be increased by about 3 times. If the endpoint used does not accept this parameter, it will be automatically removed and retried without manual shutdown.</source>
            <translation>実測で約 3 倍速くなります。エンドポイントがこのパラメーターを受け付けない場合は自動で外して再試行するため、手動でオフにする必要はありません。</translation>
        </message>
        <message>
            <source> (Native interfaces such as Ollama can be left blank)</source>
            <translation>（Ollama などのローカル接続は空欄で可）</translation>
        </message>
        <message>
            <source>Hide API key</source>
            <translation>API キーを隠す</translation>
        </message>
        <message>
            <source>Show API key</source>
            <translation>API キーを表示</translation>
        </message>
        <message>
            <source>API keys are stored encrypted in the system keyring (Secret Service).</source>
            <translation>API キーはシステムのキーリング (Secret Service) に暗号化して保存されます。</translation>
        </message>
        <message>
            <source>The system keyring did not save the API key, so the key saved before stays in use: %1$@. Veltora Pro tries again at your next change.</source>
            <translation>システムのキーリングが API キーを保存できなかったため、以前に保存したキーを引き続き使います：%1$@。次に変更したときに Veltora Pro が再試行します。</translation>
        </message>
        <message>
            <source>Test connection and model capabilities</source>
            <translation>接続とモデルの機能をテスト</translation>
        </message>
        <message>
            <source>Model capability (actual measurement)</source>
            <translation>モデルの機能（実測）</translation>
        </message>
        <message>
            <source>Capabilities come from actual requests for the current interface. Hover over a failed item to see why.</source>
            <translation>機能は現在の接続先への実際のリクエストで確認したものです。失敗した項目にポインターを合わせると理由が表示されます。</translation>
        </message>
        <message>
            <source>To be tested</source>
            <translation>未テスト</translation>
        </message>
        <message>
            <source>After clicking the button above, small requests will be used to verify each item; you need to re-check after modifying the Base URL or model.</source>
            <translation>上のボタンを押すと、小さなリクエストで各項目を確認します。Base URL やモデルを変更したら、もう一度確認してください。</translation>
        </message>
        <message>
            <source>Text generation</source>
            <translation>テキスト生成</translation>
        </message>
        <message>
            <source>Visual understanding</source>
            <translation>画像の理解</translation>
        </message>
        <message>
            <source>Structured output</source>
            <translation>構造化出力</translation>
        </message>
        <message>
            <source>Close reasoning</source>
            <translation>推論オフ</translation>
        </message>
        <message>
            <source>Testing text, visual and interface capabilities...</source>
            <translation>テキスト、画像、インターフェースの機能をテスト中...</translation>
        </message>
        <message>
            <source>The connection is normal · %1$@/4 capabilities confirmed</source>
            <translation>接続は正常です · %1$@/4 項目の機能を確認</translation>
        </message>
        <message>
            <source>Chrome and Edge extension</source>
            <translation>Chrome と Edge の拡張機能</translation>
        </message>
        <message>
            <source>Load the Veltora Pro extension from the Veltora Pro web site into Chrome, Edge or Chromium, then connect it to this computer here.</source>
            <translation>Veltora Pro のウェブサイトから Veltora Pro 拡張機能を Chrome、Edge、Chromium に読み込み、ここでこのコンピューターに接続してください。</translation>
        </message>
        <message>
            <source>Connect extension</source>
            <translation>拡張機能を接続</translation>
        </message>
        <message>
            <source>Could not connect the extension. Install Veltora Pro in %1$@ and try again.</source>
            <translation>拡張機能を接続できませんでした。Veltora Pro を %1$@ にインストールしてから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>Extension connected</source>
            <translation>拡張機能は接続済み</translation>
        </message>
        <message>
            <source>Relaunch</source>
            <translation>開き直す</translation>
        </message>
        <message>
            <source>Check browser</source>
            <translation>ブラウザを確認</translation>
        </message>
        <message>
            <source>Browser not installed</source>
            <translation>ブラウザ未インストール</translation>
        </message>
        <message>
            <source>Checking…</source>
            <translation>確認中…</translation>
        </message>
        <message>
            <source>Browser not checked</source>
            <translation>ブラウザ未確認</translation>
        </message>
        <message>
            <source>Browser scripting ready</source>
            <translation>ブラウザのスクリプト準備完了</translation>
        </message>
        <message>
            <source>Browser not running</source>
            <translation>ブラウザ未起動</translation>
        </message>
        <message>
            <source>Webpage required</source>
            <translation>ウェブページが必要</translation>
        </message>
        <message>
            <source>Browser scripting disabled</source>
            <translation>ブラウザのスクリプトが無効</translation>
        </message>
        <message>
            <source>Automation permission required</source>
            <translation>自動操作の許可が必要</translation>
        </message>
        <message>
            <source>Browser check failed</source>
            <translation>ブラウザの確認に失敗</translation>
        </message>
        <message>
            <source>Actual test support</source>
            <translation>実測で対応</translation>
        </message>
        <message>
            <source>The actual test failed</source>
            <translation>実測で失敗</translation>
        </message>
        <message>
            <source>Not tested yet</source>
            <translation>未テスト</translation>
        </message>
        <message>
            <source>Veltora Pro v%1$@ is up to date.</source>
            <translation>Veltora Pro v%1$@ は最新です。</translation>
        </message>
        <message>
            <source>New version v%1$@ is available.</source>
            <translation>新しいバージョン v%1$@ があります。</translation>
        </message>
        <message>
            <source>New version v%1$@ is available: %2$@</source>
            <translation>新しいバージョン v%1$@ があります：%2$@</translation>
        </message>
        <message>
            <source>Download v%1$@</source>
            <translation>v%1$@ をダウンロード</translation>
        </message>
        <message>
            <source>Check for updates</source>
            <translation>アップデートを確認</translation>
        </message>
        <message>
            <source>Software update</source>
            <translation>ソフトウェア・アップデート</translation>
        </message>
        <message>
            <source>Check for updates automatically</source>
            <translation>アップデートを自動的に確認</translation>
        </message>
        <message>
            <source>Share anonymous usage statistics</source>
            <translation>匿名の利用統計を共有</translation>
        </message>
        <message>
            <source>Sends the app version, a few milestones, and crash reports. Never your text, account, or device details.</source>
            <translation>アプリのバージョン、いくつかの節目、クラッシュレポートを送信します。テキスト、アカウント、デバイスの情報は送信しません。</translation>
        </message>
    </context>
</TS>
